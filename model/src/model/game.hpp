#pragma once
// The whole state of one match and the operations the framework drives it with.
// The framework sees this type only through its game concept; nothing here
// depends on the framework.
#include "model/action.hpp"
#include "model/arena.hpp"
#include "model/ball.hpp"
#include "model/client_view.hpp"
#include "model/nitro_pack.hpp"
#include "model/options.hpp"
#include "model/render_view.hpp"
#include "model/robot.hpp"
#include "prelude/file.hpp"
#include "rng/hc128.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace rovanta_model {

// The match's own generator: a seed reproduces a match bit for bit.
using MatchRng = ::rng::Hc128Rng;

// Commands of one tick: player index -> robot id -> command.
template <typename A>
using ActionsOf = std::map<std::uint64_t, std::map<std::uint64_t, A>>;

struct Game {
  using Options = rovanta_model::Options;
  using Rules = client_view::Rules;
  using PlayerView = client_view::Game;
  using Action = client_view::Action;
  using RenderView = render_view::Game;

  Options options;
  std::uint64_t player_count = 0;
  std::vector<std::uint64_t> scores;
  // All robots of all players; the tick reorders them, so a robot is known by id.
  std::vector<Robot> robots;
  Ball ball;
  std::vector<NitroPack> nitro_packs;
  client_view::Arena arena;
  // Countdown of the pause after a goal; absent while play runs.
  std::optional<std::int64_t> reset_ticks;
  std::uint64_t current_tick = 0;
  // Absent with `disable_random`.
  std::optional<MatchRng> rng;
  // Collision flashes of the last tick (at most one).
  std::vector<render_view::Hit> hits;
  // Per player index 0 and 1: no actions arrived in the last tick.
  std::array<bool, 2> crashed{};

  // --- set-up ---

  // A new match with the arena of the working directory ("arena.json" or the
  // built-in one).
  static Game init(std::uint64_t player_count, Options options);
  // The same with a given arena, which must pass `client_view::check_arena`.
  static Game init_with_arena(std::uint64_t player_count, Options options, client_view::Arena arena);
  // Kick-off positions; draws the shared angle offset when a generator is given
  // (null without one).
  static std::vector<Robot> reset_robots(double arena_depth, std::uint64_t player_count, std::uint64_t team_size,
                                         bool nitro, MatchRng* rng);
  static std::vector<NitroPack> reset_nitro_packs(bool nitro);
  // After a goal pause: ball, robots and packs back to kick-off.
  void reset();

  // --- game interface ---

  Rules rules() const;
  PlayerView player_view(std::uint64_t player_index) const;
  RenderView render_view() const;
  // Converts and limits the commands, un-mirrors player 1's, sets the crash
  // flags and runs one tick.
  void process_turn(ActionsOf<client_view::Action> actions);
  bool is_finished() const;
  // "place:score:verdict" for both players, then the seed; fatal on a write error.
  void write_results(prelude::File file) const;

  static std::string_view verdict(bool crashed) { return crashed ? "crash" : "ok"; }
};

}  // namespace rovanta_model
