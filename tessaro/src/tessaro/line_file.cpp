#include "tessaro/line_file.hpp"

#include "prelude/interruption.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>

namespace tessaro {
namespace {

constexpr const char* reader_stopped = "its reader stopped reading";

std::uint64_t count_lines(std::string_view text) {
  return static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
}

// Waits until the pipe or socket `fd` can take more (or has an error for the
// next write to report). False once a stop was requested and its drain time
// is over.
bool wait_for_room(int fd) {
  for (;;) {
    int timeout_ms = -1;
    const bool stopping = prelude::interruption::requested();
    if (stopping) {
      const auto left = prelude::interruption::drain_deadline() - std::chrono::steady_clock::now();
      if (left <= std::chrono::steady_clock::duration::zero()) return false;
      timeout_ms = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
    }
    // The stop request's descriptor stays readable once made: it is watched
    // only until then.
    pollfd fds[2] = {{fd, POLLOUT, 0}, {prelude::interruption::wake_fd(), POLLIN, 0}};
    const nfds_t count = stopping || fds[1].fd < 0 ? 1 : 2;
    const int ready = ::poll(fds, count, timeout_ms);
    if (ready < 0 && errno != EINTR) return true;  // the write says what is wrong
    if (ready > 0 && fds[0].revents != 0) return true;
  }
}

}  // namespace

LineFile::LineFile(prelude::File file) : file_(std::move(file)) {
  if (!file_.is_open()) return;
  // Whatever the stdio layer still holds goes first, so the offset is exact.
  std::fflush(file_.handle());
  fd_ = ::fileno(file_.handle());
  whole_ = ::lseek(fd_, 0, SEEK_CUR);
  struct stat status {};
  if (::fstat(fd_, &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))) {
    const int flags = ::fcntl(fd_, F_GETFL);
    waits_for_reader_ = flags >= 0 && ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK) == 0;
  }
}

std::optional<std::string> LineFile::write(std::string_view lines) {
  if (error_) {
    lost_lines_ += count_lines(lines);
    return error_;
  }
  if (!file_.is_open()) {
    lost_lines_ += count_lines(lines);
    return error_ = prelude::os_error_text(EBADF);
  }
  const std::string_view all = lines;
  while (!lines.empty()) {
    const ssize_t written = ::write(fd_, lines.data(), lines.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if (waits_for_reader_ && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (wait_for_room(fd_)) continue;
        abandoned_ = true;
        error_ = reader_stopped;
      } else {
        error_ = prelude::os_error_text(errno);
      }
      // Keep the whole lines that got through and drop the part of a line after them.
      const std::string_view through = all.substr(0, all.size() - lines.size());
      const std::size_t feed = through.rfind('\n');
      const std::size_t whole = feed == std::string_view::npos ? 0 : feed + 1;
      lost_lines_ += count_lines(all.substr(whole));
      const off_t keep = whole_ + static_cast<off_t>(whole);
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
