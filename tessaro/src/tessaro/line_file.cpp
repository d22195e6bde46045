#include "tessaro/line_file.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tessaro {

LineFile::LineFile(prelude::File file) : file_(std::move(file)) {
  if (!file_.is_open()) return;
  // Whatever the stdio layer still holds goes first, so the offset is exact.
  std::fflush(file_.handle());
  fd_ = ::fileno(file_.handle());
  whole_ = ::lseek(fd_, 0, SEEK_CUR);
}

std::optional<std::string> LineFile::write(std::string_view lines) {
  if (error_) return error_;
  if (!file_.is_open()) return error_ = prelude::os_error_text(EBADF);
  const std::string_view all = lines;
  while (!lines.empty()) {
    const ssize_t written = ::write(fd_, lines.data(), lines.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      error_ = prelude::os_error_text(errno);
      // Keep the whole lines that got through and drop the part of a line after them.
      const std::string_view through = all.substr(0, all.size() - lines.size());
      const std::size_t feed = through.rfind('\n');
      const off_t keep = whole_ + static_cast<off_t>(feed == std::string_view::npos ? 0 : feed + 1);
      if (whole_ >= 0 && ::ftruncate(fd_, keep) == 0) (void)::lseek(fd_, keep, SEEK_SET);
      return error_;
    }
    lines.remove_prefix(static_cast<std::size_t>(written));
  }
  if (whole_ >= 0) whole_ += static_cast<off_t>(all.size());
  return std::nullopt;
}

std::optional<std::string> LineFile::close() {
  if (!file_.is_open()) return error_;
  auto closed = file_.close();
  if (error_) return error_;
  if (!closed) return error_ = closed.error();
  return std::nullopt;
}

}  // namespace tessaro
