// The game log's text work alone: render views of a played match turned into
// compact JSON lines, as the log's writing thread does for every tick.
#include "json/json.hpp"
#include "model/game.hpp"
#include "rovanta/strategies/strategy.hpp"
#include "tessaro/run.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Views of the first ticks of the benchmark match, every one a few ticks apart
// so that robots, ball, hits and the goal pause all show up.
std::vector<rovanta_model::render_view::Game> played_views(bool nitro) {
  rovanta_model::Options options;
  options.seed = 1234;
  options.nitro = nitro;
  std::vector<tessaro::player::BoxedPlayer<rovanta_model::Game>> players;
  players.push_back(rovanta::strategies::parse("helper"));
  players.push_back(rovanta::strategies::parse("go_to_ball"));
  auto game = rovanta_model::Game::init(players.size(), options);
  std::vector<rovanta_model::render_view::Game> views;
  for (int tick = 0; tick < 6000 && !game.is_finished(); ++tick) {
    if (tick % 12 == 0) views.push_back(game.render_view());
    game.process_turn(tessaro::collect_actions(players, game));
  }
  tessaro::release_players(players);
  return views;
}

void RenderViewToJsonLine(benchmark::State& state) {
  const auto views = played_views(state.range(0) != 0);
  std::string text;
  text.reserve(std::size_t{1} << 18);
  std::size_t next = 0;
  std::uint64_t bytes = 0;
  for (auto _ : state) {
    if (text.size() >= (std::size_t{1} << 17)) {
      bytes += text.size();
      text.clear();
    }
    json::write(text, views[next]);
    text += '\n';
    next = next + 1 == views.size() ? 0 : next + 1;
    benchmark::DoNotOptimize(text.data());
  }
  bytes += text.size();
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(RenderViewToJsonLine)->ArgName("nitro")->Arg(0)->Arg(1);

}  // namespace
