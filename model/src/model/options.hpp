#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rovanta_model {

// The largest team a match is set up with. Every micro-tick tests every pair
// of robots, and the strategy records carry robot ids in 32 bits: a bound far
// above any real match keeps a mistyped number from exhausting memory or
// wrapping the robot count.
inline constexpr std::uint64_t max_team_size = 100;

// The names the first render view carries for players given none; a viewer
// takes them as "no name given" and shows its own, localised ones.
inline constexpr std::array<std::string_view, 2> unnamed_players = {"player 1", "player 2"};

// How a match is set up; the command line fills it in.
struct Options {
  std::optional<std::string> player_1_name;
  std::optional<std::string> player_2_name;
  std::uint64_t team_size = 2;
  std::uint64_t max_tick_count = 18000;
  // Seed of the match generator; drawn at set-up when absent.
  std::optional<std::uint32_t> seed;
  bool nitro = false;
  bool until_first_goal = false;
  // No generator: fixed start positions and fixed collision values.
  bool disable_random = false;
};

}  // namespace rovanta_model
