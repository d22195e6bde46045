/*
 * Tests three pure helpers that need no window: capping the frame time step, taking a locale code
 * from a locale name, and the debug overlay's frame-rate counter.
 */
#include "vistrel/context.hpp"
#include "vistrel/debug_overlay.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

TEST(FrameLoop, TimeStepIsCappedAtTheMaximumUnlessTheMaximumIsNaN) {
  struct Case {
    double dt, max, expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A step above the maximum becomes the maximum, an equal or smaller one is kept, and a NaN
  // maximum turns the cap off, so 7.0 passes.
  const std::vector<Case> cases = {
      {0.5, 0.1, 0.1}, {0.016, 0.1, 0.016}, {0.1, 0.1, 0.1}, {7.0, nan, 7.0}, {0.0, 0.1, 0.0},
  };
  for (const auto& c : cases) EXPECT_EQ(vistrel::context::capped_delta_time(c.dt, c.max), c.expected) << c.dt;
}

TEST(Locale, CodeIsTheFirstTwoBytesLowerCasedOrEnglish) {
  struct Case {
    const char* name;
    std::string code;
  };
  // A null name or one that is not UTF-8 gives "en", and a letter of several bytes counts as one
  // of the two.
  const std::vector<Case> cases = {
      {nullptr, "en"},
      {"ru_RU.UTF-8", "ru"},
      {"Russian_Russia.1251", "ru"},
      {"English_United States.1252", "en"},
      {"German_Germany.1252", "ge"},
      {"C", "c"},
      {"DE", "de"},
      {"", ""},
      {"\xFF\xFE", "en"},            // not UTF-8: no name
      {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5"},  // a three-byte letter is kept whole
      {"a\xD0\x96x", "a\xD0\x96"},
  };
  for (const auto& c : cases) EXPECT_EQ(vistrel::context::locale_code(c.name), c.code) << (c.name ? c.name : "null");
}

TEST(DebugOverlayRate, RateIsFramesOverTheTimeSinceTheLastUpdate) {
  vistrel::debug_overlay::FrameRate rate;
  // Three steps add up to 0.9 seconds, still under the one-second countdown, so no rate is
  // published yet.
  for (int i = 0; i < 3; ++i) rate.update(0.3);
  EXPECT_EQ(rate.fps, 0u);
  rate.update(0.3);
  EXPECT_EQ(rate.fps, 3u);  // 4 / 1.2, truncated
  EXPECT_EQ(rate.countdown, 1.0);
  EXPECT_EQ(rate.frames, 0u);
  EXPECT_NEAR(rate.uptime, 1.2, 1e-12);

  vistrel::debug_overlay::FrameRate sixty;
  for (int i = 0; i < 59; ++i) sixty.update(1.0 / 60.0);
  EXPECT_EQ(sixty.fps, 0u);
  sixty.update(1.0 / 60.0);
  EXPECT_EQ(sixty.fps, 59u);  // rounding leaves the countdown just below zero
}

}  // namespace
