#include "rng/hc128.hpp"
#include "rng/shuffle.hpp"
#include "rng/uniform.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <random>
#include <span>
#include <vector>

namespace {

// The match generator seen only through `next_u32`/`next_u64`, so that the
// generic shuffle and draw loop run on it.
struct Plain {
  rng::Hc128Rng& inner;
  std::uint64_t next_u64() { return inner.next_u64(); }
  std::uint32_t next_u32() { return inner.next_u32(); }
};

// Hands out scripted 64-bit draws and counts them.
struct Scripted {
  std::span<const std::uint64_t> draws;
  std::size_t next = 0;
  std::uint64_t next_u64() { return draws[next++]; }
  std::uint32_t next_u32() { return static_cast<std::uint32_t>(next_u64()); }
};

TEST(Shuffle, MatchGeneratorShufflesAsPlainFisherYates) {
  for (const std::uint64_t seed : {0ULL, 3ULL, 42ULL, 987654321ULL}) {
    for (std::size_t count = 1; count <= 6; ++count) {
      SCOPED_TRACE(::testing::Message() << "seed " << seed << " count " << count);
      rng::Hc128Rng fast = rng::Hc128Rng::seed_from_u64(seed);
      rng::Hc128Rng reference = rng::Hc128Rng::seed_from_u64(seed);
      Plain plain{reference};
      std::vector<int> fast_items(count);
      std::iota(fast_items.begin(), fast_items.end(), 0);
      std::vector<int> reference_items = fast_items;
      // Enough rounds to cross many refills; an odd word now and then puts
      // the draws at every offset in the buffer.
      for (int round = 0; round < 3000; ++round) {
        if (round % 5 == 2) {
          ASSERT_EQ(fast.next_u32(), reference.next_u32());
        }
        rng::shuffle(fast, std::span<int>(fast_items));
        rng::shuffle(plain, std::span<int>(reference_items));
        ASSERT_EQ(fast_items, reference_items) << "round " << round;
      }
      ASSERT_EQ(fast.next_u64(), reference.next_u64());
    }
  }
}

// Draws where a bit test and the zone comparison could part: for every range
// up to 6, the draws whose low half of the product is at the zone or one
// either side; zero low words; the extremes.
std::vector<std::uint64_t> boundary_draws() {
  std::vector<std::uint64_t> draws = {0, ~0ULL, 1ULL << 32, 1ULL << 63, 0xFFFFFFFFULL};
  // Inverses modulo 2^64 of the odd factors: 3 * a = 1 and 5 * b = 1, so the
  // one x with r * x = low (mod 2^64) is low times the inverse.
  constexpr std::uint64_t inverse_of_3 = 0xAAAAAAAAAAAAAAABULL;
  constexpr std::uint64_t inverse_of_5 = 0xCCCCCCCCCCCCCCCDULL;
  for (const std::uint64_t d : {~0ULL, 0ULL, 1ULL}) {  // -1, 0, +1
    const std::uint64_t zone_2_4 = (1ULL << 63) + d;
    const std::uint64_t zone_3 = (3ULL << 62) + d;
    const std::uint64_t zone_5 = (5ULL << 61) + d;
    const std::uint64_t zone_6 = (6ULL << 61) + d;
    draws.push_back(zone_3 * inverse_of_3);
    draws.push_back(zone_5 * inverse_of_5);
    for (std::uint64_t high = 0; high < 4; ++high) {
      // Ranges 2 and 4: the low half is x << 1 or x << 2, whatever the top bits.
      draws.push_back(zone_2_4 >> 1 | (high & 1) << 63);
      draws.push_back(zone_2_4 >> 2 | high << 62);
    }
    if (zone_6 % 2 == 0) {
      // 6x = 3 * 2x: two draws, 2^63 apart.
      draws.push_back(zone_6 / 2 * inverse_of_3);
      draws.push_back(zone_6 / 2 * inverse_of_3 + (1ULL << 63));
    }
  }
  return draws;
}

// The window against the draw loop, for each count with a window: its picks,
// then the loop from where the window stopped, must give the loop's indices
// and leave the same draws.
template <std::size_t Items>
void expect_window_decides_as_the_loop(std::uint64_t seed) {
  using Draws = rng::ShuffleDraws<Items>;
  const std::vector<std::uint64_t> special = boundary_draws();
  std::mt19937_64 random(seed);
  for (int trial = 0; trial < 100000; ++trial) {
    std::array<std::uint64_t, Draws::window + 40> draws{};  // the window, then more for the loop
    for (std::uint64_t& draw : draws) draw = random() % 4 == 0 ? special[random() % special.size()] : random();
    std::array<std::uint32_t, Draws::window_words> words{};
    for (std::size_t k = 0; k < Draws::window; ++k) {
      words[2 * k] = static_cast<std::uint32_t>(draws[k]);
      words[2 * k + 1] = static_cast<std::uint32_t>(draws[k] >> 32);
    }
    Scripted loop{draws};
    const Draws window = rng::decide_shuffle<Items>(words.data());
    ASSERT_EQ(window.words_used % 2, 0u);
    Scripted rest{draws, window.words_used / 2};
    for (std::size_t r = 0; r < Draws::ranges; ++r) {
      const std::uint64_t range = Items - r;
      const std::uint64_t expected = rng::uniform_index(loop, 0, range);
      const std::uint64_t pick = r < window.decided ? window.picks[r] : rng::uniform_index(rest, 0, range);
      ASSERT_EQ(pick, expected) << "items " << Items << " trial " << trial << " range " << range;
    }
    ASSERT_EQ(rest.next, loop.next) << "items " << Items << " trial " << trial;
  }
}

TEST(Shuffle, WindowDecidesAsTheDrawLoop) {
  expect_window_decides_as_the_loop<2>(5);
  expect_window_decides_as_the_loop<4>(7);
  expect_window_decides_as_the_loop<6>(9);
}

// Away from zero low words a window decides a shuffle whenever its draws hold
// one, and otherwise takes all of them.
template <std::size_t Items>
void expect_window_decides_what_it_holds(double least_share) {
  using Draws = rng::ShuffleDraws<Items>;
  std::mt19937_64 random(11);
  int decided = 0;
  constexpr int trials = 10000;
  for (int trial = 0; trial < trials; ++trial) {
    std::array<std::uint32_t, Draws::window_words> words{};
    for (std::uint32_t& word : words) word = static_cast<std::uint32_t>(random() | 1);
    const Draws window = rng::decide_shuffle<Items>(words.data());
    if (window.decided == Draws::ranges) {
      ++decided;
      EXPECT_LE(window.words_used, Draws::window_words);
    } else {
      EXPECT_EQ(window.words_used, Draws::window_words);
    }
  }
  EXPECT_GT(decided, static_cast<int>(least_share * trials)) << "items " << Items;
}

TEST(Shuffle, WindowDecidesWhatItHolds) {
  // Shares of shuffles whose draws fit the window: 99.6%, 91.8% and 99.4%.
  expect_window_decides_what_it_holds<2>(0.99);
  expect_window_decides_what_it_holds<4>(0.90);
  expect_window_decides_what_it_holds<6>(0.98);
}

}  // namespace
