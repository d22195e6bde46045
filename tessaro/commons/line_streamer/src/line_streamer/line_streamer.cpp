#include "line_streamer/line_streamer.hpp"

#include "utf8/utf8.hpp"

#include "logging/fatal.hpp"
#include "prelude/file.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace line_streamer {

LineStreamer::LineStreamer(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) logging::fatal("Failed to open file", prelude::os_error_text(errno));
}

LineStreamer::LineStreamer(LineStreamer&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      budget_(other.budget_),
      buffer_(other.buffer_),
      begin_(other.begin_),
      end_(other.end_),
      line_(std::move(other.line_)) {}

LineStreamer& LineStreamer::operator=(LineStreamer&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    budget_ = other.budget_;
    buffer_ = other.buffer_;
    begin_ = other.begin_;
    end_ = other.end_;
    line_ = std::move(other.line_);
  }
  return *this;
}

LineStreamer::~LineStreamer() {
  if (fd_ >= 0) ::close(fd_);
}

bool LineStreamer::fill() {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) logging::fatal("Failed to read another line", prelude::os_error_text(errno));
    begin_ = 0;
    end_ = static_cast<std::size_t>(n);
    return n > 0;
  }
}

std::optional<std::optional<std::string>> LineStreamer::next() {
  if (budget_ == 0) return std::optional<std::string>();
  --budget_;
  for (;;) {
    const char* first = buffer_.data() + begin_;
    const char* last = buffer_.data() + end_;
    const char* feed = std::find(first, last, '\n');
    if (feed != last) {
      line_.append(first, feed + 1);
      begin_ += static_cast<std::size_t>(feed + 1 - first);
      if (!utf8::is_valid(line_)) logging::fatal("Failed to read another line", "stream did not contain valid UTF-8");
      std::string line = std::move(line_);
      line_.clear();
      return std::optional<std::string>(std::move(line));
    }
    line_.append(first, last);
    begin_ = end_;
    if (!fill()) return std::nullopt;
  }
}

}  // namespace line_streamer
