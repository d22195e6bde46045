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

using Deadline = std::chrono::steady_clock::time_point;

// The failure of a wait ended by a request to stop the program: not the
// strategy's fault.
inline constexpr std::string_view interrupted_text = "Interrupted";

// What a client may send, and when the runner says that it is waiting.
struct StreamOptions {
  // Bytes in one line (handshake line, reply line, debug text line): room for
  // any real reply, debug shapes included, and a bound on the runner's memory.
  std::size_t line_limit = std::size_t{16} << 20;
  // Bytes in one reply, all the lines of its debug text included.
  std::size_t reply_limit = std::size_t{64} << 20;
  // A client that sent "json" but not the second handshake line, or a reply
  // with "|" but no "<end>" yet, gets one warning after this long.
  std::chrono::steady_clock::duration stall_warning = std::chrono::seconds(5);
  // Who the client is, in that warning.
  std::string peer = "the strategy";
};

struct RawReply {
  std::string text;          // the reply as received
  std::size_t actions_size;  // its first bytes are the JSON text of the actions object
  std::optional<std::string> custom;  // the debug text, when there is one

  std::string_view actions() const { return std::string_view(text).substr(0, actions_size); }
};

class LineStream {
 public:
  LineStream(std::shared_ptr<const tcp::Socket> socket, std::optional<prelude::File> dump,
             StreamOptions options = {});
  LineStream(LineStream&&) noexcept = default;
  LineStream& operator=(LineStream&&) noexcept = default;
  ~LineStream();

  // Reads the client's two handshake lines, each before the deadline: the
  // first must be "json" (blanks around it allowed), the second is ignored.
  // A second line that is slow to come is warned about once.
  std::expected<void, PlayerError> handshake(Deadline deadline);

  // Sends one line (with its line feed) whole, then copies it to the dump.
  // Past the deadline the call fails with "Client timeout".
  std::expected<void, PlayerError> send_line(std::string_view line, std::optional<Deadline> deadline = std::nullopt);

  // Reads one reply: a plain line, or a line with "|" and a debug text that
  // runs until the text so far ends with "<end>" (warned about once when it is
  // slow to come). Past the deadline the call fails with "Client timeout". A
  // failure after the first bytes of the reply keeps their start.
  std::expected<RawReply, PlayerError> read_reply(std::optional<Deadline> deadline = std::nullopt);

  // The first failure to write the dump, once it has happened (the dump then
  // ends at its last whole line and takes no more).
  const std::optional<std::string>& dump_error() const { return dump_error_; }
  // Writes out the dump and closes it: the failure of this or of any earlier
  // dump write.
  std::optional<std::string> close_dump();

 private:
  void write_dump();

  // What the client is being waited for, and when to say so.
  struct Stall {
    Deadline warn_at;
    std::string awaited;
  };

  // Appends one line (up to and including its line feed, or to the end of the
  // stream) to `line_`; gives the number of bytes added, 0 at the end of the stream.
  std::expected<std::size_t, PlayerError> read_line(std::optional<Deadline> deadline);
  std::expected<void, PlayerError> fill(std::optional<Deadline> deadline);
  std::expected<RawReply, PlayerError> assemble_reply(std::optional<Deadline> deadline);

  std::shared_ptr<const tcp::Socket> socket_;
  // The lines sent, buffered and written whole.
  std::optional<LineFile> dump_;
  std::string dump_pending_;
  std::optional<std::string> dump_error_;
  StreamOptions options_;
  std::optional<Stall> stall_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::string line_;
};

}  // namespace tessaro::player::stream
