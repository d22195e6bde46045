/*
 * Tests the tie and NaN rules of min, max, min_max and clamp, the conversion of default_value, the
 * filling of missing range bounds, and that Timer ticks measure adjoining intervals.
 */
#include "prelude/prelude.hpp"
#include "prelude/range.hpp"
#include "prelude/timer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <map>
#include <string>

namespace {

// Ordered by `key` only, so equal keys tell which argument came back.
struct Keyed {
  double key;
  int id;
  bool operator<(const Keyed& other) const { return key < other.key; }
};

const double nan = std::nan("");

TEST(Prelude, MinAndMaxKeepTheDocumentedArgumentOnTiesAndNaN) {
  EXPECT_EQ(prelude::min(Keyed{1, 1}, Keyed{1, 2}).id, 2);
  EXPECT_EQ(prelude::max(Keyed{1, 1}, Keyed{1, 2}).id, 1);
  EXPECT_EQ(prelude::min(Keyed{2, 1}, Keyed{1, 2}).id, 2);
  EXPECT_EQ(prelude::max(Keyed{2, 1}, Keyed{1, 2}).id, 1);
  // max returns b only when a < b; 0.0 < NaN is false, so the first argument, 0.0, comes back.
  EXPECT_EQ(prelude::max(0.0, nan), 0.0);
  EXPECT_TRUE(std::isnan(prelude::max(nan, 0.0)));
  EXPECT_EQ(prelude::min(nan, 1.0), 1.0);
  // 100.0 < NaN is false, so min returns its second argument, the NaN.
  EXPECT_TRUE(std::isnan(prelude::min(100.0, nan)));
  EXPECT_EQ(prelude::min(nan, 0.3), 0.3);
  const auto [lo, hi] = prelude::min_max(Keyed{1, 1}, Keyed{1, 2});
  EXPECT_EQ(lo.id, 2);
  EXPECT_EQ(hi.id, 1);
  // 3 < 1 is false, so the pair comes back swapped as (1, 3).
  EXPECT_EQ(prelude::min_max(3, 1), std::make_pair(1, 3));
}

TEST(Prelude, Clamp) {
  struct Case {
    double x, lo, hi, expected;
  };
  const Case cases[] = {{5, 0, 3, 3}, {-1, 0, 3, 0}, {2, 0, 3, 2}, {0, 0, 3, 0}, {3, 0, 3, 3}};
  for (const Case& c : cases) EXPECT_EQ(prelude::clamp(c.x, c.lo, c.hi), c.expected) << c.x;
  EXPECT_TRUE(std::isnan(prelude::clamp(nan, 0.0, 3.0)));
  // clamp_abs(-7, 5) clamps into [-5, 5]: -7 < -5, so -5.
  EXPECT_EQ(prelude::clamp_abs(-7, 5), -5);
  EXPECT_EQ(prelude::clamp_abs(7.5, 5.0), 5.0);
}

TEST(Prelude, DefaultValueConvertsToAnyType) {
  // The conversion operator value-initialises whatever type is asked for: an empty map, a 0.0
  // double.
  const std::map<int, std::string> map = prelude::default_value();
  const double d = prelude::default_value();
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(d, 0.0);
}

TEST(Prelude, MissingRangeBoundsMeanZeroAndLength) {
  EXPECT_FALSE(prelude::RangeArgument<std::size_t>::full().start().has_value());
  EXPECT_FALSE(prelude::RangeArgument<std::size_t>::full().end().has_value());
  EXPECT_EQ(prelude::RangeArgument<std::size_t>::full().resolve(7), (std::pair<std::size_t, std::size_t>{0, 7}));
  // A start of 2 with no end resolves to (2, 7) for a length of 7.
  EXPECT_EQ((prelude::RangeArgument<std::size_t>{2, std::nullopt}.resolve(7)),
            (std::pair<std::size_t, std::size_t>{2, 7}));
}

TEST(Timer, SuccessiveTicksMeasureDisjointIntervals) {
  timer::Timer outer;
  timer::Timer t;
  // t is made after outer, and the first tick counts from t's making, so both ticks fall inside
  // outer's span.
  const double first = t.tick();
  const double second = t.tick();
  const double total = outer.elapsed();
  EXPECT_GE(first, 0.0);
  EXPECT_GE(second, 0.0);
  // Both intervals lie inside the outer one and do not overlap.
  EXPECT_LE(first + second, total + 1e-9);
}

}  // namespace
