/*
 * Checks the text that numbers are written as. Doubles get the shortest digits that read back to
 * the same value, in either a fixed layout with a trailing ".0" or an exponent form. Floats get
 * digits at their own precision. Messages get a plain decimal with no exponent and no trailing
 * ".0". The first test also reads back each finite result and requires the same value and sign.
 */
#include "json/json.hpp"
#include "json/number_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// By these cases, the fixed layout covers magnitudes from 1e-5 up to below 1e16. Both 1e-6 and
// 1e16 switch to the exponent form, and so does 1152921504606846976, whose shortest digits are
// only 16.
TEST(F64TextForm, ShortestDigitsInTheFixedLayouts) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.1 + 0.2, "0.30000000000000004"},
      {1e-5, "0.00001"},
      {0.00012, "0.00012"},
      {0.7, "0.7"},
      {1e-6, "1e-6"},
      {2.5e-7, "2.5e-7"},
      {5e-324, "5e-324"},
      {1e16, "1e16"},
      {1.2345678901234568e16, "1.2345678901234568e16"},
      {1e15, "1000000000000000.0"},
      {9007199254740991.0, "9007199254740991.0"},
      {9007199254740992.0, "9007199254740992.0"},
      {1152921504606846976.0, "1.152921504606847e18"},
      {4503599627370495.5, "4503599627370495.5"},
      {-3.0, "-3.0"},
      {60.0, "60.0"},
      {100.0, "100.0"},
      {2.0, "2.0"},
      {1.05, "1.05"},
      {123456.789, "123456.789"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {-1.5, "-1.5"},
      {-1e-7, "-1e-7"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e308"},
      {std::nan(""), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
  };
  for (const Case& c : cases) {
    std::string out;
    json::append_f64(out, c.value);
    EXPECT_EQ(out, c.text);
    // NaN and both infinities are written as null, which does not read back as a double, so only
    // finite values take the round trip.
    if (std::isfinite(c.value)) {
      auto back = json::from_string<double>(out);
      ASSERT_TRUE(back.has_value()) << out;
      // The sign is compared on its own because -0.0 == 0.0 holds, so the next check alone would
      // pass with the sign lost.
      EXPECT_EQ(std::signbit(*back), std::signbit(c.value)) << out;
      EXPECT_EQ(*back, c.value) << out;
    }
  }
}

TEST(F64TextForm, FloatsAreWrittenAtTheirOwnPrecision) {
  struct Case {
    float value;
    const char* text;
  };
  // 123456792.0f is written as "123456790.0" because 12345679 is already the shortest digit run
  // that names that float. The missing digit becomes a zero. Likewise 1.0f/3.0f stops at 8 digits.
  const Case cases[] = {{0.1f, "0.1"}, {1.0f / 3.0f, "0.33333334"}, {16777216.0f, "16777216.0"}, {1e-7f, "1e-7"},
                       {16777215.0f, "16777215.0"}, {123456792.0f, "123456790.0"}, {-7.0f, "-7.0"}};
  for (const Case& c : cases) EXPECT_EQ(json::to_string(c.value), c.text);
}

TEST(F64TextForm, PlainDecimalForMessages) {
  struct Case {
    double value;
    const char* text;
  };
  // Whole numbers lose the ".0", and no exponent is ever used: 1e20 is spelled out in 21 digits
  // and 1e-7 becomes 0.0000001.
  const Case cases[] = {{60.0, "60"}, {1.5, "1.5"}, {1e20, "100000000000000000000"}, {1e-7, "0.0000001"}, {-2.25, "-2.25"}};
  for (const Case& c : cases) EXPECT_EQ(json::plain_decimal(c.value), c.text);
}

}  // namespace
