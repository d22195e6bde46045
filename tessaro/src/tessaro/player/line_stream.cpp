#include "tessaro/player/line_stream.hpp"

#include "utf8/utf8.hpp"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

namespace tessaro::player::stream {
namespace {

constexpr std::size_t buffer_size = 8192;
constexpr std::string_view end_marker = "<end>";

// Waits until the socket is ready for `events` or the deadline has passed;
// without a deadline, as long as it takes.
std::expected<void, PlayerError> wait_ready(int fd, short events, const std::optional<Deadline>& deadline) {
  for (;;) {
    int timeout = -1;
    if (deadline) {
      const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
      if (remaining.count() <= 0) return std::unexpected(PlayerError("Client timeout"));
      timeout = static_cast<int>(std::min<long long>(remaining.count(), INT_MAX));
    }
    pollfd poll_fd{fd, events, 0};
    const int ready = ::poll(&poll_fd, 1, timeout);
    if (ready > 0) return {};
    if (ready < 0 && errno != EINTR) return std::unexpected(PlayerError(prelude::os_error_text(errno)));
  }
}

}  // namespace

LineStream::LineStream(std::shared_ptr<const tcp::Socket> socket, std::optional<prelude::File> dump,
                       std::size_t reply_limit)
    : socket_(std::move(socket)), reply_limit_(reply_limit), buffer_(buffer_size) {
  if (dump) dump_.emplace(std::move(*dump));
}

LineStream::~LineStream() {
  // A failure here cannot be reported any more: `close_dump` is where it is.
  (void)close_dump();
}

void LineStream::write_dump() {
  if (dump_pending_.empty() || !dump_) return;
  if (!dump_error_) dump_error_ = dump_->write(dump_pending_);
  dump_pending_.clear();
}

std::optional<std::string> LineStream::close_dump() {
  if (!dump_) return dump_error_;
  write_dump();
  auto closed = dump_->close();
  dump_.reset();
  if (!dump_error_) dump_error_ = std::move(closed);
  return dump_error_;
}

std::expected<void, PlayerError> LineStream::fill(std::optional<Deadline> deadline) {
  for (;;) {
    // Waiting in poll bounds the wait by the deadline; the read itself never blocks.
    if (auto ready = wait_ready(socket_->fd(), POLLIN, deadline); !ready) return ready;
    const ssize_t received = ::recv(socket_->fd(), buffer_.data(), buffer_.size(), MSG_DONTWAIT);
    if (received < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      return std::unexpected(PlayerError(prelude::os_error_text(errno)));
    }
    begin_ = 0;
    end_ = static_cast<std::size_t>(received);
    return {};
  }
}

std::expected<std::size_t, PlayerError> LineStream::read_line(std::optional<Deadline> deadline) {
  const std::size_t start = line_.size();
  for (;;) {
    if (begin_ == end_) {
      if (auto filled = fill(deadline); !filled) return std::unexpected(filled.error());
      if (begin_ == end_) break;  // end of the stream
    }
    const char* first = buffer_.data() + begin_;
    const char* feed = static_cast<const char*>(std::memchr(first, '\n', end_ - begin_));
    const std::size_t take = feed != nullptr ? static_cast<std::size_t>(feed - first) + 1 : end_ - begin_;
    if (line_.size() + take > reply_limit_) {
      return std::unexpected(PlayerError("Reply is larger than " + std::to_string(reply_limit_ >> 20) + " MiB"));
    }
    line_.append(first, take);
    begin_ += take;
    if (feed != nullptr) break;
  }
  if (!utf8::is_valid(std::string_view(line_).substr(start))) {
    return std::unexpected(PlayerError("stream did not contain valid UTF-8"));
  }
  return line_.size() - start;
}

std::expected<void, PlayerError> LineStream::handshake(Deadline deadline) {
  line_.clear();
  if (auto read = read_line(deadline); !read) return std::unexpected(read.error());
  if (utf8::trim(line_) != "json") return std::unexpected(PlayerError("Only JSON protocol is supported"));
  line_.clear();
  if (auto read = read_line(deadline); !read) return std::unexpected(read.error());
  line_.clear();
  return {};
}

std::expected<void, PlayerError> LineStream::send_line(std::string_view line, std::optional<Deadline> deadline) {
  const std::string_view whole = line;
  while (!line.empty()) {
    // Never blocks and never raises SIGPIPE: a full socket waits in poll,
    // bounded by the deadline, and a closed peer is an error value.
    const ssize_t sent = ::send(socket_->fd(), line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent >= 0) {
      line.remove_prefix(static_cast<std::size_t>(sent));
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return std::unexpected(PlayerError(prelude::os_error_text(errno)));
    if (auto ready = wait_ready(socket_->fd(), POLLOUT, deadline); !ready) return ready;
  }
  if (dump_ && !dump_error_) {
    dump_pending_ += whole;
    if (dump_pending_.size() >= buffer_size) write_dump();
  }
  return {};
}

std::expected<RawReply, PlayerError> LineStream::read_reply(std::optional<Deadline> deadline) {
  line_.clear();
  if (auto read = read_line(deadline); !read) return std::unexpected(read.error());
  const std::size_t bar = line_.find('|');
  if (bar == std::string::npos) {
    RawReply reply{std::move(line_), std::nullopt};
    line_.clear();
    return reply;
  }
  while (!utf8::trim_end(line_).ends_with(end_marker)) {
    auto read = read_line(deadline);
    if (!read) return std::unexpected(read.error());
    if (*read == 0) return std::unexpected(PlayerError("Connection closed before <end>"));
  }
  std::string_view text = utf8::trim_end(std::string_view(line_).substr(bar + 1));
  while (text.ends_with(end_marker)) text.remove_suffix(end_marker.size());
  RawReply reply;
  if (!utf8::trim_end(text).empty()) reply.custom = std::string(text);
  reply.actions = line_.substr(0, bar);
  line_.clear();
  return reply;
}

}  // namespace tessaro::player::stream
