#include "tessaro/log_writer.hpp"

#include "logging/fatal.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tessaro {
namespace {

// One write for the whole text, repeated only for the rest after a short write.
std::optional<std::string> write_whole(std::FILE* handle, std::string_view text) {
  const int fd = ::fileno(handle);
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return prelude::os_error_text(errno);
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return std::nullopt;
}

}  // namespace

namespace detail {
void serialize_failed(std::string_view cause) { logging::fatal("Failed to serialize render view", cause); }
}  // namespace detail

LogWriter::~LogWriter() {
  if (file_.is_open()) (void)write_pending();
}

std::optional<std::string> LogWriter::write_pending() {
  if (pending_.empty()) return std::nullopt;
  if (!file_.is_open()) return prelude::os_error_text(EBADF);
  auto error = write_whole(file_.handle(), pending_);
  pending_.clear();
  return error;
}

void LogWriter::write_line(std::string_view line) {
  if (capacity_ > 0 && pending_.size() + line.size() <= capacity_) {
    pending_ += line;
    return;
  }
  // Keep the lines in order: what is pending goes first, together with this one.
  pending_ += line;
  if (auto error = write_pending()) logging::fatal("Failed to write to log file", *error);
}

void LogWriter::finish() {
  if (auto error = write_pending()) logging::fatal("Failed to write to log file", *error);
  if (auto closed = file_.close(); !closed) logging::fatal("Failed to write to log file", closed.error());
}

}  // namespace tessaro
