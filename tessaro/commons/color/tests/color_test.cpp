/*
 * Checks that rgb fills alpha with full intensity in each component type, that conversions go
 * through f32, and that u8 conversion truncates, saturates out-of-range values and maps NaN to 0.
 */
#include "color/color.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using U8 = std::uint8_t;

TEST(Color, RgbIsFullyOpaqueInEveryComponentType) {
  EXPECT_EQ(color::rgb<U8>(10, 20, 30), (color::Color<U8>{10, 20, 30, 255}));
  EXPECT_EQ(color::rgb(0.1f, 0.2f, 0.3f).a, 1.0f);
  EXPECT_EQ(color::Color<double>::rgb(0, 0, 0).a, 1.0);
  EXPECT_EQ(color::rgba(0.1f, 0.2f, 0.3f, 0.4f).to_array(), (std::array<float, 4>{0.1f, 0.2f, 0.3f, 0.4f}));
}

TEST(Color, ConvertsThroughF32) {
  const color::Color<float> f = color::Color<U8>{255, 128, 0, 255}.convert<float>();
  // 128 becomes 128.0f / 255.0f in as_f32, the same f32 division as the expected value, so exact
  // equality holds.
  EXPECT_EQ(f, (color::Color<float>{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}));
  EXPECT_NEAR(f.g, 0.50196, 1e-5);
  // 0.5 * 255 = 127.5 truncates to 127, and 0.999 * 255 = 254.745 truncates to 254.
  EXPECT_EQ((color::Color<float>{0.5f, 1.0f, 0.999f, 0.0f}.convert<U8>()), (color::Color<U8>{127, 255, 254, 0}));
  EXPECT_EQ((color::Color<double>{0.1, 0.2, 0.3, 1.0}.convert<float>()), (color::Color<float>{0.1f, 0.2f, 0.3f, 1.0f}));
}

TEST(Color, U8FromOutOfRangeOrNaNSaturates) {
  struct Case {
    float x;
    U8 expected;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {-0.5f, 0}, {-inf, 0}, {std::nanf(""), 0}, {1.5f, 255}, {inf, 255}, {1e30f, 255}, {0.5f, 127}, {1.0f, 255},
  };
  // Streaming c.x names the input of any failing case, since the loop shares one assertion.
  for (const Case& c : cases) EXPECT_EQ(color::Component<U8>::from_f32(c.x), c.expected) << c.x;
}

}  // namespace
