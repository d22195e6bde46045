// Ticks per second of the simulation: robots chase the ball, so collisions,
// goals and resets all occur during the run.
#include "model/game.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <map>

namespace {

using rovanta_model::Game;
namespace cv = rovanta_model::client_view;

std::map<std::uint64_t, std::map<std::uint64_t, cv::Action>> chase_ball(const Game& game, bool nitro) {
  std::map<std::uint64_t, std::map<std::uint64_t, cv::Action>> actions;
  for (const rovanta_model::Robot& robot : game.robots) {
    const double dx = game.ball.position.x - robot.position.x;
    double dz = game.ball.position.z - robot.position.z;
    const double length = std::sqrt(dx * dx + dz * dz) + 1e-9;
    double vz = dz / length * 30.0;
    // Player 1 commands in its mirrored frame.
    if (robot.player_index == 1) vz = -vz;
    actions[robot.player_index][robot.id] =
        cv::Action{dx / length * 30.0, 0.0, vz, length < 4.0 ? 15.0 : 0.0, nitro};
  }
  return actions;
}

void process_turn(benchmark::State& state) {
  const auto team_size = static_cast<std::uint64_t>(state.range(0));
  const bool nitro = state.range(1) != 0;
  rovanta_model::Options options;
  options.seed = 42;
  options.team_size = team_size;
  options.nitro = nitro;
  options.max_tick_count = UINT64_MAX;
  Game game = Game::init_with_arena(2, options, cv::default_arena());
  for (auto _ : state) {
    game.process_turn(chase_ball(game, nitro));
    benchmark::DoNotOptimize(game.ball.position);
  }
  state.counters["ticks_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["goals"] = static_cast<double>(game.scores[0] + game.scores[1]);
}

BENCHMARK(process_turn)
    ->ArgNames({"team_size", "nitro"})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Args({3, 0})
    ->Args({3, 1})
    ->Unit(benchmark::kMicrosecond);

// The interface's share: rules, both players' views and the render view, as a
// runner builds them every tick.
void views(benchmark::State& state) {
  rovanta_model::Options options;
  options.seed = 42;
  options.team_size = 3;
  options.nitro = true;
  Game game = Game::init_with_arena(2, options, cv::default_arena());
  for (auto _ : state) {
    benchmark::DoNotOptimize(game.player_view(0));
    benchmark::DoNotOptimize(game.player_view(1));
    benchmark::DoNotOptimize(game.render_view());
  }
}
BENCHMARK(views)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
