#include "rng/hc128.hpp"
#include "rng/uniform.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Hands out a scripted sequence of 64-bit draws and counts them.
struct ScriptedRng {
  std::vector<std::uint64_t> values;
  std::size_t next = 0;
  std::uint64_t next_u64() { return values.at(next++); }
  std::uint32_t next_u32() { return static_cast<std::uint32_t>(next_u64()); }
};

TEST(Uniform, RealUsesTopBitsAndFixedArithmetic) {
  struct Case {
    std::uint64_t draw;
    double low;
    double high;
    double expected;
  };
  const Case cases[] = {
      {0, 1.0, 4.0, 1.0},                            // x = 1: 1 * 3 - 2
      {1ULL << 63, 1.0, 4.0, 2.5},                   // x = 1.5
      {0xFFFULL, 1.0, 4.0, 1.0},                     // the low 12 bits are dropped
      {~0ULL, 0.0, 1.0, 0.9999999999999998},         // the largest x stays below high
      {0, -0.3, 0.3, 1.0 * 0.6 + -0.8999999999999999},
      {1ULL << 63, 0.4, 0.5, 1.5 * 0.09999999999999998 + 0.30000000000000004},
  };
  for (const Case& c : cases) {
    ScriptedRng source{{c.draw}};
    EXPECT_EQ(rng::uniform_f64(source, c.low, c.high), c.expected) << c.draw;
  }
}

TEST(Uniform, IndexRejectsDrawsAboveTheZone) {
  struct Case {
    std::vector<std::uint64_t> draws;
    std::uint64_t low;
    std::uint64_t high;
    std::uint64_t expected;
    std::size_t draws_used;
  };
  const Case cases[] = {
      // range 3: zone = 3 << 62; ~0 * 3 leaves 2^64 - 3 in the low half: rejected.
      {{~0ULL, 0}, 0, 3, 0, 2},
      {{1ULL << 63}, 0, 3, 1, 1},  // high half of 1.5 * 2^64 is 1
      {{1ULL << 63}, 5, 7, 6, 1},  // offset by low
      // range 2^40: zone = 2^63; ~0 leaves 2^64 - 2^40 in the low half: rejected.
      {{~0ULL, 1ULL << 63}, 0, 1ULL << 40, 1ULL << 39, 2},
  };
  for (const Case& c : cases) {
    ScriptedRng source{c.draws};
    EXPECT_EQ(rng::uniform_index(source, c.low, c.high), c.expected);
    EXPECT_EQ(source.next, c.draws_used);
  }
}

}  // namespace

namespace {

TEST(Uniform, SinglePrecisionRealUsesTheTop23BitsOfAWord) {
  ScriptedRng zero{{0}};
  EXPECT_EQ(rng::uniform_f32(zero, 1.0f, 4.0f), 1.0f);
  ScriptedRng top{{0xFFFFFFFFULL}};
  EXPECT_EQ(rng::uniform_f32(top, 0.0f, 1.0f), 1.0f - 0x1p-23f);
  ScriptedRng half{{0x80000000ULL}};
  EXPECT_EQ(rng::uniform_f32(half, -1.0f, 1.0f), 0.0f);
}

// The match generator's own index draw picks among draws it looks ahead at:
// it must give the same indices and leave the generator where the plain
// rejection loop does, across block boundaries and for every small range.
TEST(Uniform, MatchGeneratorIndexEqualsTheRejectionLoop) {
  struct Plain {
    rng::Hc128Rng& inner;
    std::uint64_t next_u64() { return inner.next_u64(); }
    std::uint32_t next_u32() { return inner.next_u32(); }
  };
  for (const std::uint64_t seed : {0ULL, 1ULL, 42ULL, 4294967295ULL}) {
    rng::Hc128Rng fast = rng::Hc128Rng::seed_from_u64(seed);
    rng::Hc128Rng reference = rng::Hc128Rng::seed_from_u64(seed);
    Plain plain{reference};
    for (int i = 0; i < 20000; ++i) {
      const std::uint64_t high = 1 + static_cast<std::uint64_t>(i % 9);
      if (i % 7 == 3) {
        ASSERT_EQ(fast.next_u32(), reference.next_u32());  // odd offsets in the block
      }
      ASSERT_EQ(rng::uniform_index(fast, 0, high), rng::uniform_index(plain, 0, high)) << seed << " " << i;
    }
    ASSERT_EQ(fast.next_u64(), reference.next_u64());
  }
}

}  // namespace
