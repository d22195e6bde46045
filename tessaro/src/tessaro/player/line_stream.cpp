#include "tessaro/player/line_stream.hpp"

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

// Code points with the Unicode White_Space property.
bool is_unicode_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// Decodes the first code point of valid UTF-8 text; gives it and its length.
std::pair<char32_t, std::size_t> first_code_point(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  if (bytes[0] < 0x80) return {bytes[0], 1};
  if ((bytes[0] & 0xE0) == 0xC0 && text.size() >= 2) {
    return {((bytes[0] & 0x1Fu) << 6) | (bytes[1] & 0x3Fu), 2};
  }
  if ((bytes[0] & 0xF0) == 0xE0 && text.size() >= 3) {
    return {((bytes[0] & 0x0Fu) << 12) | ((bytes[1] & 0x3Fu) << 6) | (bytes[2] & 0x3Fu), 3};
  }
  return {0x10FFFF, 1};  // four-byte code points are never white space
}

std::string_view trim_unicode(std::string_view text) {
  text = trim_end_unicode(text);
  while (!text.empty()) {
    const auto [c, length] = first_code_point(text);
    if (!is_unicode_space(c)) break;
    text.remove_prefix(length);
  }
  return text;
}

}  // namespace

std::string_view trim_end_unicode(std::string_view text) {
  while (!text.empty()) {
    // Decode the last code point of valid UTF-8 text.
    std::size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data() + start);
    const std::size_t length = text.size() - start;
    char32_t c = 0;
    if (length == 1) {
      c = bytes[0];
    } else if (length == 2) {
      c = ((bytes[0] & 0x1Fu) << 6) | (bytes[1] & 0x3Fu);
    } else if (length == 3) {
      c = ((bytes[0] & 0x0Fu) << 12) | ((bytes[1] & 0x3Fu) << 6) | (bytes[2] & 0x3Fu);
    } else {
      return text;  // four-byte code points are never white space
    }
    if (!is_unicode_space(c)) return text;
    text.remove_suffix(length);
  }
  return text;
}

bool is_valid_utf8(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    if ((c & 0xE0) == 0xC0) {
      length = 2, code = c & 0x1F, minimum = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3, code = c & 0x0F, minimum = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4, code = c & 0x07, minimum = 0x10000;
    } else {
      return false;
    }
    if (i + length > n) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      code = (code << 6) | (s[i + k] & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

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
  if (!is_valid_utf8(std::string_view(line_).substr(start))) {
    return std::unexpected(PlayerError("stream did not contain valid UTF-8"));
  }
  return line_.size() - start;
}

std::expected<void, PlayerError> LineStream::handshake(Deadline deadline) {
  line_.clear();
  if (auto read = read_line(deadline); !read) return std::unexpected(read.error());
  if (trim_unicode(line_) != "json") return std::unexpected(PlayerError("Only JSON protocol is supported"));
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
  while (!trim_end_unicode(line_).ends_with(end_marker)) {
    auto read = read_line(std::nullopt);
    if (!read) return std::unexpected(read.error());
    if (*read == 0) return std::unexpected(PlayerError("Connection closed before <end>"));
  }
  std::string_view text = trim_end_unicode(std::string_view(line_).substr(bar + 1));
  while (text.ends_with(end_marker)) text.remove_suffix(end_marker.size());
  RawReply reply;
  if (!trim_end_unicode(text).empty()) reply.custom = std::string(text);
  reply.actions = line_.substr(0, bar);
  line_.clear();
  return reply;
}

}  // namespace tessaro::player::stream
