// A whole default-length headless match between the two built-in strategies,
// without and with a game log, side by side: the log's share of a match is the
// ratio of the two.
#include "model/game.hpp"
#include "rovanta/strategies/strategy.hpp"
#include "tessaro/run.hpp"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

namespace {

// One whole match, with or without a log at `log_path`; its wall time in ms.
double play_match(bool with_log, const std::filesystem::path& log_path) {
  // The log of the run before goes first, outside the timing: a new log is
  // a new file, not 25 MB to cut away.
  std::filesystem::remove(log_path);
  const auto start = std::chrono::steady_clock::now();
  rovanta_model::Options options;
  options.seed = 1234;
  std::vector<tessaro::player::BoxedPlayer<rovanta_model::Game>> players;
  players.push_back(rovanta::strategies::parse("helper"));
  players.push_back(rovanta::strategies::parse("go_to_ball"));
  std::optional<prelude::File> log;
  if (with_log) log = *prelude::File::create(log_path.string());
  tessaro::run<rovanta_model::Game>(options, std::move(log), std::nullopt, std::move(players));
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::filesystem::path bench_log_path() {
  return std::filesystem::temp_directory_path() / ("bench-match-" + std::to_string(::getpid()) + ".log");
}

void HeadlessMatch18000Ticks(benchmark::State& state) {
  const bool with_log = state.range(0) != 0;
  const auto log_path = bench_log_path();
  std::uint64_t ticks = 0;
  for (auto _ : state) {
    play_match(with_log, log_path);
    ticks += rovanta_model::Options{}.max_tick_count;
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

// The log's share measured against the machine's drift: each iteration plays
// the match without and then with a log, back to back, and the ratio of each
// pair is kept. Reported: the median pair ratio and the ratio of the totals.
void LogShareInterleaved(benchmark::State& state) {
  const auto log_path = bench_log_path();
  std::vector<double> ratios;
  double without_total = 0;
  double with_total = 0;
  for (auto _ : state) {
    const bool log_first = ratios.size() % 2 == 1;  // alternate which goes first
    double without = 0;
    double with = 0;
    if (log_first) with = play_match(true, log_path);
    without = play_match(false, log_path);
    if (!log_first) with = play_match(true, log_path);
    ratios.push_back(with / without);
    without_total += without;
    with_total += with;
  }
  std::sort(ratios.begin(), ratios.end());
  state.counters["median_ratio"] = ratios[ratios.size() / 2];
  state.counters["total_ratio"] = with_total / without_total;
  state.counters["without_ms"] = without_total / static_cast<double>(ratios.size());
  state.counters["with_ms"] = with_total / static_cast<double>(ratios.size());
  std::filesystem::remove(log_path);
}
BENCHMARK(LogShareInterleaved)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
