// A whole default-length headless match between the two built-in strategies,
// without and with a game log, side by side: the log's share of a match is the
// ratio of the two.
#include "model/game.hpp"
#include "rovanta/strategies/strategy.hpp"
#include "tessaro/run.hpp"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

namespace {

void HeadlessMatch18000Ticks(benchmark::State& state) {
  const bool with_log = state.range(0) != 0;
  const auto log_path = std::filesystem::temp_directory_path() / ("bench-match-" + std::to_string(::getpid()) + ".log");
  std::uint64_t ticks = 0;
  for (auto _ : state) {
    rovanta_model::Options options;
    options.seed = 1234;
    std::vector<tessaro::player::BoxedPlayer<rovanta_model::Game>> players;
    players.push_back(rovanta::strategies::parse("helper"));
    players.push_back(rovanta::strategies::parse("go_to_ball"));
    std::optional<prelude::File> log;
    if (with_log) log = *prelude::File::create(log_path.string());
    tessaro::run<rovanta_model::Game>(options, std::move(log), std::nullopt, std::move(players));
    ticks += options.max_tick_count;
  }
  state.counters["ticks_per_second"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
  if (with_log) {
    state.counters["log_bytes"] = static_cast<double>(std::filesystem::file_size(log_path));
    std::filesystem::remove(log_path);
  }
}
BENCHMARK(HeadlessMatch18000Ticks)
    ->ArgName("log")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace
