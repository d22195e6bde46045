/*
 * Exchanges newline-ended lines with a player over a TCP socket. `fill` waits in `poll` for the
 * socket or a stop request, then reads without blocking into an 8192-byte buffer; `read_line`
 * moves one line from that buffer into `line_`; `handshake` and `read_reply` build on it. Callers
 * clear `line_` before a reply, so all lines of one reply stay in it until the reply is done.
 * `stall_` is set only while one particular line is awaited, so that `fill` can warn once about a
 * slow client. `send_line` also copies every fully sent line to the optional dump.
 */
#include "tessaro/player/line_stream.hpp"

#include "logging/log.hpp"
#include "prelude/interruption.hpp"
#include "utf8/utf8.hpp"

#include <fmt/format.h>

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
constexpr std::string_view timeout_text = "Client timeout";

std::string size_text(std::size_t bytes) {
  constexpr std::size_t mib = std::size_t{1} << 20;
  // For example 2097152 gives "2 MiB" and 3000 gives "3000 bytes"; 0 also counts as a whole number
  // of MiB.
  if (bytes % mib == 0) return fmt::format("{} MiB", bytes / mib);
  return fmt::format("{} bytes", bytes);
}

// Waits until the socket is ready for `events` or the deadline has passed;
// without a deadline, as long as it takes. A request to stop the program
// ends the wait at once with `interrupted_text`.
std::expected<void, PlayerError> wait_ready(int fd, short events, const std::optional<Deadline>& deadline) {
  for (;;) {
    // Checked on every pass, so a wake-up from the stop descriptor in `poll` ends here on the next
    // pass.
    if (prelude::interruption::requested()) return std::unexpected(PlayerError(std::string(interrupted_text)));
    int timeout = -1;
    if (deadline) {
      // Rounding up keeps a deadline 0.3 ms away at a 1 ms wait instead of a 0 ms busy loop.
      const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
      if (remaining.count() <= 0) return std::unexpected(PlayerError(std::string(timeout_text)));
      timeout = static_cast<int>(std::min<long long>(remaining.count(), INT_MAX));
    }
    pollfd poll_fds[2] = {{fd, events, 0}, {prelude::interruption::wake_fd(), POLLIN, 0}};
    const int ready = ::poll(poll_fds, 2, timeout);
    // Any revents counts, error and hang-up included: the `recv` or `send` that follows reports
    // them.
    if (ready > 0 && poll_fds[0].revents != 0) return {};
    // A timeout or EINTR loops, and the next pass then returns the timeout or the stop.
    if (ready < 0 && errno != EINTR) return std::unexpected(PlayerError(prelude::os_error_text(errno)));
  }
}

}  // namespace

LineStream::LineStream(std::shared_ptr<const tcp::Socket> socket, std::optional<prelude::File> dump,
                       StreamOptions options)
    : socket_(std::move(socket)), options_(std::move(options)), buffer_(buffer_size) {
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
  // The warning phase runs only when the warning falls before the deadline. A timeout of this
  // first wait logs once and clears `stall_`, and the loop below waits for what is left of the
  // deadline.
  if (stall_ && (!deadline || stall_->warn_at < *deadline)) {
    // The client is given until the warning, then told about once, then the rest.
    auto ready = wait_ready(socket_->fd(), POLLIN, stall_->warn_at);
    if (!ready && ready.error().message() != timeout_text) return ready;
    if (!ready) {
      logging::warn("Still waiting after {:g} s for {} from {}",
                    std::chrono::duration<double>(options_.stall_warning).count(), stall_->awaited, options_.peer);
      stall_.reset();
    }
  }
  for (;;) {
    // Waiting in poll bounds the wait by the deadline; the read itself never blocks.
    if (auto ready = wait_ready(socket_->fd(), POLLIN, deadline); !ready) return ready;
    // Readiness can be spurious, so EAGAIN goes back to `poll`. A result of 0, a closed peer,
    // leaves the buffer empty and `read_line` treats that as the end of the stream.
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
  // `line_` may already hold earlier lines of this reply: `line_limit` counts only this line,
  // while `reply_limit` counts everything in `line_`.
  const std::size_t start = line_.size();
  for (;;) {
    if (begin_ == end_) {
      if (auto filled = fill(deadline); !filled) return std::unexpected(filled.error());
      if (begin_ == end_) break;  // end of the stream
    }
    const char* first = buffer_.data() + begin_;
    const char* feed = static_cast<const char*>(std::memchr(first, '\n', end_ - begin_));
    // The line feed is part of `take`. Without one, the whole buffered rest is taken and the loop
    // reads again.
    const std::size_t take = feed != nullptr ? static_cast<std::size_t>(feed - first) + 1 : end_ - begin_;
    // For example, with a limit of 10 and 4 bytes of this line kept so far, 6 more bytes fit.
    const std::size_t line_room = options_.line_limit - (line_.size() - start);
    const std::size_t reply_room = options_.reply_limit - line_.size();
    if (take > line_room || take > reply_room) {
      // What fits stays, so that a failed reply can show its start.
      line_.append(first, std::min({take, line_room, reply_room}));
      if (take > line_room) {
        return std::unexpected(PlayerError("Line is longer than " + size_text(options_.line_limit)));
      }
      return std::unexpected(PlayerError("Reply is larger than " + size_text(options_.reply_limit)));
    }
    line_.append(first, take);
    begin_ += take;
    if (feed != nullptr) break;
  }
  // Validation waits until the line is complete, so a character split between two reads is still
  // accepted.
  if (!utf8::is_valid(std::string_view(line_).substr(start))) {
    return std::unexpected(PlayerError("stream did not contain valid UTF-8"));
  }
  // The length includes the line feed. At the end of the stream it may be 0, which
  // `assemble_reply` reads as a closed connection.
  return line_.size() - start;
}

std::expected<void, PlayerError> LineStream::handshake(Deadline deadline) {
  line_.clear();
  if (auto read = read_line(deadline); !read) return std::unexpected(read.error());
  // The second handshake line is read but its text is ignored. `stall_` is cleared afterwards so
  // that later reads do not warn about it.
  if (utf8::trim(line_) != "json") return std::unexpected(PlayerError("Only JSON protocol is supported"));
  line_.clear();
  stall_ = Stall{std::chrono::steady_clock::now() + options_.stall_warning,
                 "the second handshake line (any text after \"json\")"};
  auto read = read_line(deadline);
  stall_.reset();
  if (!read) return std::unexpected(read.error());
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
  // The dump gets a line only once the whole line has been sent. It is then written in chunks of
  // at least 8192 bytes.
  if (dump_ && !dump_error_) {
    dump_pending_ += whole;
    if (dump_pending_.size() >= buffer_size) write_dump();
  }
  return {};
}

std::expected<RawReply, PlayerError> LineStream::read_reply(std::optional<Deadline> deadline) {
  line_.clear();
  auto reply = assemble_reply(deadline);
  stall_.reset();
  // A failure after the first bytes of the reply keeps their start for the log line.
  if (!reply) return std::unexpected(std::move(reply.error()).with_reply(line_));
  line_.clear();
  return reply;
}

std::expected<RawReply, PlayerError> LineStream::assemble_reply(std::optional<Deadline> deadline) {
  if (auto read = read_line(deadline); !read) return std::unexpected(read.error());
  // Without '|' the whole line, line feed included, is the action part. Otherwise the action part
  // is everything before the first '|'.
  const std::size_t bar = line_.find('|');
  if (bar == std::string::npos) {
    const std::size_t size = line_.size();
    return RawReply{std::move(line_), size, std::nullopt};
  }
  stall_ = Stall{std::chrono::steady_clock::now() + options_.stall_warning,
                 "\"<end>\" (the reply holds \"|\", so its debug text must end with \"<end>\")"};
  // The test covers all of `line_`, so "<end>" on the same line as the bar finishes at once:
  // `{"a":1}|hi<end>` gives an action length of 7 and the text "hi".
  while (!utf8::trim_end(line_).ends_with(end_marker)) {
    auto read = read_line(deadline);
    if (!read) return std::unexpected(read.error());
    if (*read == 0) return std::unexpected(PlayerError("Connection closed before <end>"));
  }
  std::string_view text = utf8::trim_end(std::string_view(line_).substr(bar + 1));
  while (text.ends_with(end_marker)) text.remove_suffix(end_marker.size());
  std::optional<std::string> custom;
  // Blank text counts as no text. Otherwise the text is kept with any trailing spaces that came
  // before "<end>".
  if (!utf8::trim_end(text).empty()) custom.emplace(text);
  return RawReply{std::move(line_), bar, std::move(custom)};
}

}  // namespace tessaro::player::stream
