#pragma once
// The wire side of the strategy protocol over one connected socket: the
// client's handshake, lines sent (and copied to the dump), and replies read in
// their two forms. It knows nothing of the game's records.
#include "prelude/file.hpp"
#include "tessaro/line_file.hpp"
#include "tessaro/player/player_error.hpp"
#include "tessaro/player/socket.hpp"

#include <chrono>
#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::player::stream {

// One reply holds at most this many bytes, its debug text included, so a client
// cannot make the runner's memory grow without bound.
inline constexpr std::size_t default_reply_limit = std::size_t{64} << 20;

using Deadline = std::chrono::steady_clock::time_point;

struct RawReply {
  std::string actions;                // the JSON text of the actions object
  std::optional<std::string> custom;  // the debug text, when there is one
};

class LineStream {
 public:
  LineStream(std::shared_ptr<const tcp::Socket> socket, std::optional<prelude::File> dump,
             std::size_t reply_limit = default_reply_limit);
  LineStream(LineStream&&) noexcept = default;
  LineStream& operator=(LineStream&&) noexcept = default;
  ~LineStream();

  // Reads the client's two handshake lines, each before the deadline: the
  // first must be "json" (blanks around it allowed), the second is ignored.
  std::expected<void, PlayerError> handshake(Deadline deadline);

  // Sends one line (with its line feed) whole, then copies it to the dump.
  // Past the deadline the call fails with "Client timeout".
  std::expected<void, PlayerError> send_line(std::string_view line, std::optional<Deadline> deadline = std::nullopt);

  // Reads one reply: a plain line, or a line with "|" and a debug text that
  // runs until the text so far ends with "<end>". Past the deadline the call
  // fails with "Client timeout".
  std::expected<RawReply, PlayerError> read_reply(std::optional<Deadline> deadline = std::nullopt);

  // The first failure to write the dump, once it has happened (the dump then
  // ends at its last whole line and takes no more).
  const std::optional<std::string>& dump_error() const { return dump_error_; }
  // Writes out the dump and closes it: the failure of this or of any earlier
  // dump write.
  std::optional<std::string> close_dump();

 private:
  void write_dump();

  // Appends one line (up to and including its line feed, or to the end of the
  // stream) to `line_`; gives the number of bytes added, 0 at the end of the stream.
  std::expected<std::size_t, PlayerError> read_line(std::optional<Deadline> deadline);
  std::expected<void, PlayerError> fill(std::optional<Deadline> deadline);

  std::shared_ptr<const tcp::Socket> socket_;
  // The lines sent, buffered and written whole.
  std::optional<LineFile> dump_;
  std::string dump_pending_;
  std::optional<std::string> dump_error_;
  std::size_t reply_limit_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::string line_;
};

}  // namespace tessaro::player::stream
