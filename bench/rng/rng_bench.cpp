// The match generator's costs: keystream words, and the robot shuffle of each
// micro-tick with its window of looked-ahead draws against one index draw at
// a time. Both include the keystream they use (about 10.7 words for four items).
#include "rng/hc128.hpp"
#include "rng/shuffle.hpp"
#include "rng/uniform.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <span>
#include <utility>

namespace {

void keystream_words(benchmark::State& state) {
  rng::Hc128Rng generator = rng::Hc128Rng::seed_from_u64(42);
  for (auto _ : state) benchmark::DoNotOptimize(generator.next_u32());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(keystream_words);

template <bool Windowed>
void shuffle(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  rng::Hc128Rng generator = rng::Hc128Rng::seed_from_u64(42);
  std::array<int, 6> storage{};
  std::iota(storage.begin(), storage.end(), 0);
  const std::span<int> items(storage.data(), count);
  for (auto _ : state) {
    if constexpr (Windowed) {
      rng::shuffle(generator, items);
    } else {
      // One index draw at a time, each with its own look-ahead.
      for (std::size_t i = count; i >= 2; --i) std::swap(items[i - 1], items[rng::uniform_index(generator, 0, i)]);
    }
    benchmark::DoNotOptimize(storage);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(shuffle<true>)->Name("shuffle/windowed")->ArgName("items")->Arg(2)->Arg(4)->Arg(6);
BENCHMARK(shuffle<false>)->Name("shuffle/index_draws")->ArgName("items")->Arg(2)->Arg(4)->Arg(6);

}  // namespace

BENCHMARK_MAIN();
