#include "tessaro/player/line_stream.hpp"

#include "utf8/utf8.hpp"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>

namespace tessaro::player::stream {
namespace {

constexpr std::size_t buffer_size = 8192;
constexpr std::string_view end_marker = "<end>";

}  // namespace

LineStream::LineStream(std::shared_ptr<const tcp::Socket> socket, std::optional<prelude::File> dump,
                       std::size_t reply_limit)
    : socket_(std::move(socket)), dump_(std::move(dump)), reply_limit_(reply_limit), buffer_(buffer_size) {
  if (dump_) std::setvbuf(dump_->handle(), nullptr, _IOFBF, buffer_size);
}

LineStream::~LineStream() {
  // The dump's buffer is written out when its file closes; a failure there
  // cannot be reported any more and must not escape a destructor.
  if (dump_) (void)dump_->close();
}

std::expected<void, PlayerError> LineStream::fill(std::optional<Deadline> deadline) {
  for (;;) {
    if (deadline) {
      const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
      if (remaining.count() <= 0) return std::unexpected(PlayerError("Client timeout"));
      pollfd poll_fd{socket_->fd(), POLLIN, 0};
      const int ready = ::poll(&poll_fd, 1, static_cast<int>(std::min<long long>(remaining.count(), INT_MAX)));
      if (ready < 0 && errno != EINTR) return std::unexpected(PlayerError(prelude::os_error_text(errno)));
      if (ready <= 0) continue;
    }
    const ssize_t received = ::recv(socket_->fd(), buffer_.data(), buffer_.size(), 0);
    if (received < 0) {
      if (errno == EINTR) continue;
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

std::expected<void, PlayerError> LineStream::send_line(std::string_view line) {
  if (auto error = socket_->send_all(line)) return std::unexpected(PlayerError(*error));
  if (dump_ && !line.empty()) {
    // A dump that cannot be written is the runner's problem, not the player's.
    (void)std::fwrite(line.data(), 1, line.size(), dump_->handle());
  }
  return {};
}

std::expected<RawReply, PlayerError> LineStream::read_reply() {
  line_.clear();
  if (auto read = read_line(std::nullopt); !read) return std::unexpected(read.error());
  const std::size_t bar = line_.find('|');
  if (bar == std::string::npos) {
    RawReply reply{std::move(line_), std::nullopt};
    line_.clear();
    return reply;
  }
  while (!utf8::trim_end(line_).ends_with(end_marker)) {
    auto read = read_line(std::nullopt);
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
