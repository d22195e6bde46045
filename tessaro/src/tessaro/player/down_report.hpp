#pragma once
// The log line of a player that goes down: the error's text, then which player
// failed, at which tick, and the start of the reply it sent when that reply was
// the fault, so a strategy writer can act on the line alone.
#include "tessaro/player/player_error.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaro::player {

struct DownContext {
  std::optional<std::uint64_t> player_index;  // 0 for the first player
  std::optional<std::int64_t> tick;           // the tick of the view the player was given
};

// "Player down: " and the error's text, then in parentheses "player N, tick T"
// (when the player's index is known) and "reply" with the quoted excerpt.
std::string down_line(const PlayerError& error, const DownContext& context);

// Bytes in double quotes, every byte shown: quotes, backslashes and control
// characters escaped, and each byte that is not part of valid UTF-8 as \x{..}.
std::string quoted_bytes(std::string_view bytes);

// The tick of a view, for views that carry one.
template <typename View>
std::optional<std::int64_t> view_tick(const View& view) {
  if constexpr (requires { view.current_tick; }) {
    return static_cast<std::int64_t>(view.current_tick);
  } else {
    return std::nullopt;
  }
}

}  // namespace tessaro::player
