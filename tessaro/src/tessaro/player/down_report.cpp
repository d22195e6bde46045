/*
 * Builds the one-line report of a player that went down. `quoted_bytes` walks the bytes one UTF-8
 * sequence at a time: valid multi-byte sequences are copied as they are, single bytes go through
 * the debug escaper, and each byte of an invalid sequence becomes \x{..} in two lowercase hex
 * digits. `down_line` joins the error text with the player, the tick and that quoted reply.
 */
#include "tessaro/player/down_report.hpp"

#include "logging/debug_text.hpp"
#include "utf8/utf8.hpp"

#include <fmt/format.h>

namespace tessaro::player {

std::string quoted_bytes(std::string_view bytes) {
  std::string out = "\"";
  while (!bytes.empty()) {
    const utf8::Decoded decoded = utf8::decode_first(bytes);
    if (!decoded.valid) {
      for (std::size_t i = 0; i < decoded.length; ++i) {
        out += fmt::format("\\x{{{:02x}}}", static_cast<unsigned char>(bytes[i]));
      }
    } else if (decoded.length > 1) {
      out.append(bytes.substr(0, decoded.length));
    } else {
      logging::append_debug_escaped(out, static_cast<unsigned char>(bytes.front()));
    }
    bytes.remove_prefix(decoded.length);
  }
  out += '"';
  return out;
}

std::string down_line(const PlayerError& error, const DownContext& context) {
  std::string line = "Player down: " + error.message();
  std::string details;
  if (context.player_index) {
    // The index is stored from 0 but shown from 1, so index 0 reads "player 1"; the tick is shown
    // only together with a known player.
    details = fmt::format("player {}", *context.player_index + 1);
    if (context.tick) details += fmt::format(", tick {}", *context.tick);
  }
  if (error.reply()) {
    if (!details.empty()) details += ", ";
    details += "reply " + quoted_bytes(*error.reply());
  }
  if (!details.empty()) line += " (" + details + ")";
  return line;
}

}  // namespace tessaro::player
