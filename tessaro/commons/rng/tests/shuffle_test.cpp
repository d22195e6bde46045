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

// The four-item window against the draw loop on windows full of the draws
// where a bit test and the zone comparison could part: low halves of the
// product at the zone and one either side, zero low words, the extremes.
TEST(Shuffle, FourItemWindowDecidesAsTheDrawLoop) {
  constexpr std::uint64_t inverse_of_3 = 0xAAAAAAAAAAAAAAABULL;  // 3 * inverse_of_3 = 1 mod 2^64
  std::vector<std::uint64_t> special = {0, ~0ULL, 1ULL << 32, 1ULL << 63};
  for (const std::int64_t d : {-1, 0, 1}) {
    const auto near = [d](std::uint64_t zone) { return zone + static_cast<std::uint64_t>(d); };
    for (const std::uint64_t top : {0ULL, 1ULL, 2ULL, 3ULL}) {
      special.push_back(near(1ULL << 63) >> 1 | top << 63);           // range 2: x << 1 near 2^63
      special.push_back(near(1ULL << 63) >> 2 | top << 62);           // range 4: x << 2 near 2^63
      special.push_back(near(3ULL << 62) * inverse_of_3 + top);       // range 3: 3x near 3 << 62
      special.push_back((near(3ULL << 62) + (top << 62)) * inverse_of_3);
    }
  }
  std::mt19937_64 random(7);
  for (int trial = 0; trial < 200000; ++trial) {
    // Eight window draws, then more for the loop to go on with.
    std::array<std::uint64_t, 40> draws{};
    for (std::uint64_t& draw : draws) {
      draw = random() % 4 == 0 ? special[random() % special.size()] : random();
    }
    std::array<std::uint32_t, 16> words{};
    for (std::size_t k = 0; k < 8; ++k) {
      words[2 * k] = static_cast<std::uint32_t>(draws[k]);
      words[2 * k + 1] = static_cast<std::uint32_t>(draws[k] >> 32);
    }
    Scripted loop{draws};
    const std::uint64_t expected[3] = {rng::uniform_index(loop, 0, 4), rng::uniform_index(loop, 0, 3),
                                       rng::uniform_index(loop, 0, 2)};
    const rng::FourShuffleDraws window = rng::decide_four_shuffle(words.data());
    ASSERT_EQ(window.words_used % 2, 0u);
    // The window's picks, then the loop from where the window stopped.
    Scripted rest{draws, window.words_used / 2};
    for (std::size_t r = 0; r < 3; ++r) {
      const std::uint64_t pick = r < window.decided ? window.picks[r] : rng::uniform_index(rest, 0, 4 - r);
      ASSERT_EQ(pick, expected[r]) << "trial " << trial << " range " << 4 - r;
    }
    ASSERT_EQ(rest.next, loop.next) << "trial " << trial;
  }
}

// Away from zero low words the window decides a shuffle whenever its eight
// draws hold one.
TEST(Shuffle, FourItemWindowDecidesWhatItHolds) {
  std::mt19937_64 random(11);
  int decided = 0;
  for (int trial = 0; trial < 10000; ++trial) {
    std::array<std::uint32_t, 16> words{};
    for (std::uint32_t& word : words) word = static_cast<std::uint32_t>(random() | 1);
    const rng::FourShuffleDraws window = rng::decide_four_shuffle(words.data());
    if (window.decided == 3) {
      ++decided;
      EXPECT_LE(window.words_used, 16u);
    } else {
      EXPECT_EQ(window.words_used, 16u);
    }
  }
  // Eight draws settle all three ranges about 92% of the time.
  EXPECT_GT(decided, 8800);
}

}  // namespace
