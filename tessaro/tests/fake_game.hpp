/*
 * `Game` is checked against the `tessaro::Game` concept by the `static_assert` at the end.
 * `Options` carries a shared `Journal` that the game writes into. A test keeps its own pointer to
 * the `Journal` and reads it after the game has been moved into a runner or destroyed. The
 * `json_record` overloads, picked by tag, give each type its JSON name and fields. `RenderView`
 * and `PlayerView` are both written under the name "Game".
 */
#pragma once
// A tiny turn-based game for testing the framework without the real model:
// each tick every action's `step` is added to the game's total.
#include "json/json.hpp"
#include "prelude/file.hpp"
#include "tessaro/game.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fake {

struct Rules {
  std::int64_t seed = 0;
  std::int32_t max_tick_count = 0;
};
// Field order here is the order the log line shows, as the tests expect
// `{"seed":7,"max_tick_count":5}`.
constexpr auto json_record(json::Tag<Rules>) {
  return json::record<Rules>("Rules", json::field("seed", &Rules::seed),
                             json::field("max_tick_count", &Rules::max_tick_count));
}

struct PlayerView {
  std::int32_t current_tick = 0;
  std::int32_t me = 0;
};
constexpr auto json_record(json::Tag<PlayerView>) {
  return json::record<PlayerView>("Game", json::field("current_tick", &PlayerView::current_tick),
                                  json::field("me", &PlayerView::me));
}

struct Action {
  double step = 0.0;
  friend bool operator==(const Action&, const Action&) = default;
};
constexpr auto json_record(json::Tag<Action>) { return json::record<Action>("Action", json::field("step", &Action::step)); }

struct RenderView {
  std::uint64_t current_tick = 0;
  double total = 0.0;
};
constexpr auto json_record(json::Tag<RenderView>) {
  return json::record<RenderView>("Game", json::field("current_tick", &RenderView::current_tick),
                                  json::field("total", &RenderView::total));
}

// What the tests look at after the game is gone.
struct Journal {
  // One entry per processed tick, holding the actions exactly as `process_turn` received them.
  std::vector<tessaro::TickActions<Action>> ticks;
  bool results_written = false;
  // Ticks processed so far; read by another thread while a match runs.
  std::atomic<std::uint64_t> processed{0};
  // Called by write_results before it writes.
  std::function<void()> before_results;
};

struct Options {
  std::uint64_t ticks = 3;
  // Each default-built `Options` makes its own `Journal`, but copies of the `Options` share it.
  // That is how a test watches a game built from a copy.
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

struct Game {
  using Options = fake::Options;
  using Rules = fake::Rules;
  using PlayerView = fake::PlayerView;
  using Action = fake::Action;
  using RenderView = fake::RenderView;

  Options options;
  std::uint64_t player_count = 0;
  std::uint64_t current_tick = 0;
  double total = 0.0;

  static Game init(std::uint64_t player_count, Options options) {
    return Game{std::move(options), player_count, 0, 0.0};
  }
  // The seed is always 7; `max_tick_count` is the configured tick count narrowed to 32 bits.
  Rules rules() const { return Rules{7, static_cast<std::int32_t>(options.ticks)}; }
  PlayerView player_view(std::uint64_t index) const {
    return PlayerView{static_cast<std::int32_t>(current_tick), static_cast<std::int32_t>(index)};
  }
  RenderView render_view() const { return RenderView{current_tick, total}; }
  void process_turn(tessaro::TickActions<Action> actions) {
    // Actions are keyed by player, then by robot, and every robot's step adds to the total. For
    // example, two players each sending one step of 1.0 add 2.0 per tick.
    for (const auto& [player, robots] : actions) {
      for (const auto& [robot, action] : robots) total += action.step;
    }
    options.journal->ticks.push_back(std::move(actions));
    ++current_tick;
    // The counter is atomic so that another thread can poll progress. It rises only after the tick
    // has been recorded and counted.
    ++options.journal->processed;
  }
  // With `ticks` = 0 the game is finished from the start, so a runner processes no turn.
  bool is_finished() const { return current_tick >= options.ticks; }
  void write_results(prelude::File file) const {
    // The hook runs before anything is marked or written, letting a test inspect other files, such
    // as the log, at the moment the results begin. The total is truncated to an int: 5.0 is
    // written as "total 5\n".
    if (options.journal->before_results) options.journal->before_results();
    options.journal->results_written = true;
    (void)file.write_all("total " + std::to_string(static_cast<int>(total)) + "\n");
  }
};

static_assert(tessaro::Game<Game>);

}  // namespace fake
