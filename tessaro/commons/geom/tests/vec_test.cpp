/*
 * Tests the vector and quaternion types. Compile-time checks cover layout and constexpr
 * arithmetic. Runtime tests cover the NaN from normalising zero, clamp boundaries, rotation
 * direction, the fixed left-to-right sum order, conversions, wrapping integer scaling and the
 * Hamilton product. They also pin JSON writing, JSON reading with its exact error messages, and
 * debug text.
 */
#include "geom/quat.hpp"
#include "geom/vec2.hpp"
#include "geom/vec3.hpp"
#include "geom/vec4.hpp"
#include "json/json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace {

using geom::Quat;
using geom::Vec2;
using geom::Vec3;
using geom::Vec4;

using std::numbers::pi;

// No padding: an array of Vec3<float> is a run of consecutive floats.
static_assert(sizeof(Vec3<float>) == 3 * sizeof(float), "handed to the GL as three consecutive floats");
static_assert(std::is_standard_layout_v<Vec4<float>> && std::is_trivially_copyable_v<Quat<double>>);
// Evaluated by the compiler, so a non-constexpr operator fails the build.
static_assert(geom::vec2(1, 2) + geom::vec2(3, 4) == geom::vec2(4, 6), "arithmetic is constexpr");
static_assert(2.0 * geom::vec3(1.0, 2.0, 3.0) == geom::vec3(2.0, 4.0, 6.0));

TEST(Vec, ZeroVectorHasZeroLengthAndNormalizesToNaN) {
  const Vec3<double> zero{0, 0, 0};
  EXPECT_EQ(zero.len(), 0.0);
  // Length 0 makes each component 0/0, which is NaN.
  const Vec3<double> n = zero.normalize();
  EXPECT_TRUE(std::isnan(n.x) && std::isnan(n.y) && std::isnan(n.z));
  const Vec2<float> n2 = Vec2<float>{0, 0}.normalize();
  EXPECT_TRUE(std::isnan(n2.x) && std::isnan(n2.y));
}

TEST(Vec, ClampShortensOnlyLongerVectors) {
  struct Case {
    Vec3<double> v;
    double limit;
    Vec3<double> expected;
  };
  // Every case has length 5: limit 5 is not below it and leaves the vector as it is, 2.5 halves
  // it, and 10 leaves it.
  const Case cases[] = {
      {{3, 4, 0}, 5.0, {3, 4, 0}},    // length equal to the limit stays
      {{3, 4, 0}, 2.5, {1.5, 2, 0}},  // (c * limit) / len
      {{3, 4, 0}, 10.0, {3, 4, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.v.clamp(c.limit), c.expected) << c.limit;
  const Vec3<double> nan{std::nan(""), 0, 0};
  EXPECT_TRUE(std::isnan(nan.clamp(1.0).x)) << "a NaN length leaves the vector as it is";
}

TEST(Vec, RotatedAndArgFollowCounterClockwiseAngles) {
  // x gets a tolerance because cos(pi/2) in double is not exactly zero.
  const Vec2<double> r = Vec2<double>{1, 0}.rotated(pi / 2);
  EXPECT_NEAR(r.x, 0.0, 1e-15);
  EXPECT_EQ(r.y, 1.0);
  EXPECT_EQ((Vec2<double>{0, 1}.arg()), pi / 2);
  // (−1, 0) gives +pi, the upper end of the range, not −pi.
  EXPECT_EQ((Vec2<double>{-1, 0}.arg()), pi);
}

TEST(Vec, DotCrossAndLengthUseTheFixedSumOrder) {
  // Values chosen so that another association gives a different f64.
  const Vec3<double> a{1e16, 1.0, -1e16};
  // Doubles near 1e16 are 2 apart, so 1e16 + 1.0 rounds back to 1e16 and the left-to-right sum is
  // 0. The expected value is written with the same grouping.
  EXPECT_EQ(geom::dot(a, Vec3<double>{1, 1, 1}), (1e16 + 1.0) + -1e16);
  EXPECT_EQ(geom::dot(Vec4<double>{1e16, 1, -1e16, 1}, Vec4<double>{1, 1, 1, 1}), ((1e16 + 1.0) - 1e16) + 1.0);
  EXPECT_EQ(geom::cross(Vec3<double>{1, 0, 0}, Vec3<double>{0, 1, 0}), (Vec3<double>{0, 0, 1}));
  // 4 + 9 + 36 = 49, so the length is exactly 7.
  EXPECT_EQ((Vec3<double>{2, 3, 6}.len()), 7.0);
}

TEST(Vec, ConversionsAndScalarOnTheLeft) {
  EXPECT_EQ((Vec2<std::uint64_t>{640, 480}.map([](std::uint64_t v) { return static_cast<float>(v); })),
            (Vec2<float>{640.0f, 480.0f}));
  EXPECT_EQ((Vec2<double>{1, 2}.extend(3.0)), (Vec3<double>{1, 2, 3}));
  EXPECT_EQ((Vec3<double>{1, 2, 3}.extend(4.0).xyz()), (Vec3<double>{1, 2, 3}));
  EXPECT_EQ(geom::vec4(std::array<float, 4>{1, 2, 3, 4}), (Vec4<float>{1, 2, 3, 4}));
  // 3·100 = 300 is computed in int and cast back to u8 as 300 − 256 = 44; 3·2 = 6.
  EXPECT_EQ((std::uint8_t{3} * Vec2<std::uint8_t>{100, 2}), (Vec2<std::uint8_t>{44, 6})) << "wraps in u8";
  EXPECT_EQ((2 * Vec4<int>{1, 2, 3, 4}), (Vec4<int>{2, 4, 6, 8}));
}

TEST(Quat, FromAxisAngleKeepsTheAxisLength) {
  const double a = 0.7;
  const Quat<double> q = Quat<double>::from_axis_angle({0, 2, 0}, a);
  // The axis (0, 2, 0) is scaled by sin(a/2) without being normalised, so j is 2·sin(0.35).
  // normalize then brings the norm to 1.
  EXPECT_EQ(q, (Quat<double>{0, 2 * std::sin(a / 2), 0, std::cos(a / 2)}));
  const Quat<double> n = q.normalize();
  EXPECT_NEAR(n.i * n.i + n.j * n.j + n.k * n.k + n.w * n.w, 1.0, 1e-15);
}

TEST(Quat, HamiltonProduct) {
  const Quat<double> q{0.1, -0.2, 0.3, 0.9};
  EXPECT_EQ(Quat<double>::identity() * q, q);
  EXPECT_EQ(q * Quat<double>::identity(), q);
  const Quat<double> i{1, 0, 0, 0}, j{0, 1, 0, 0}, k{0, 0, 1, 0};
  EXPECT_EQ(i * j, k);
  // Swapping the operands flips the sign: the product does not commute.
  EXPECT_EQ(j * i, (Quat<double>{0, 0, -1, 0}));
  // Two quarter turns about z make a half turn.
  const auto quarter = Quat<double>::from_axis_angle({0, 0, 1}, pi / 2);
  // Each factor has k = w = sin(pi/4); the product has w = cos² − sin² ≈ 0 and k = 2·sin·cos ≈ 1.
  const auto half = quarter * quarter;
  EXPECT_NEAR(half.k, 1.0, 1e-15);
  EXPECT_NEAR(half.w, 0.0, 1e-15);
}

TEST(VecJson, WritesKeysInDeclaredOrder) {
  // Keys come out in field order, and whole floats still get ".0".
  EXPECT_EQ(json::to_string(Vec2<double>{1, 2.5}), R"({"x":1.0,"y":2.5})");
  EXPECT_EQ(json::to_string(Vec3<float>{0.1f, 0, -3}), R"({"x":0.1,"y":0.0,"z":-3.0})");
  EXPECT_EQ(json::to_string(Quat<double>{0, 0, 0, 1}), R"({"i":0.0,"j":0.0,"k":0.0,"w":1.0})");
}

TEST(VecJson, ReadsObjectAndArrayForms) {
  struct Case {
    std::string text;
    std::string error;  // empty: reads as (1, 2)
  };
  // In object form, member order does not matter and an unknown member is skipped with its nested
  // value. The array form accepts any number spelling, such as 2e0.
  const Case cases[] = {
      {R"({"y":2,"x":1,"extra":[{"a":null}]})", ""},
      {"[1, 2]", ""},
      {"[1.0,2e0]", ""},
      {"[1]", "invalid length 1, expected struct Vec2 with 2 elements"},
      {"[1,2,3]", "trailing characters"},
      {R"({"x":1})", "missing field `y`"},
      {R"({"x":1,"x":2})", "duplicate field `x`"},
      {R"({"x":null,"y":2})", "invalid type: null, expected f64"},
      {"\"xy\"", "invalid type: string \"xy\", expected struct Vec2"},
  };
  for (const Case& c : cases) {
    // The result is a std::expected. On failure the error's display() adds line and column to the
    // message.
    const auto v = json::from_string<Vec2<double>>(c.text);
    if (c.error.empty()) {
      ASSERT_TRUE(v.has_value()) << c.text << ": " << v.error().display();
      EXPECT_EQ(*v, (Vec2<double>{1, 2})) << c.text;
    } else {
      ASSERT_FALSE(v.has_value()) << c.text;
      EXPECT_EQ(v.error().message, c.error) << c.text;
    }
  }
  // The length message names the struct and its field count.
  EXPECT_EQ(json::from_string<Vec3<double>>("[1,2]").error().message,
            "invalid length 2, expected struct Vec3 with 3 elements");
  EXPECT_EQ(json::from_string<Quat<double>>("[1,2,3]").error().message,
            "invalid length 3, expected struct Quat with 4 elements");
  EXPECT_EQ(json::from_string<Quat<double>>("true").error().message,
            "invalid type: boolean `true`, expected struct Quat");
}

TEST(VecDebugText, FloatsAlwaysShowADecimalPoint) {
  EXPECT_EQ(fmt::format("{}", Vec2<double>{10, 20.5}), "Vec2 { x: 10.0, y: 20.5 }");
  // Negative zero keeps its sign, and 1e20 prints in exponent form without a decimal point.
  EXPECT_EQ(fmt::format("{}", Vec3<float>{0.1f, -0.0f, 1e20f}), "Vec3 { x: 0.1, y: -0.0, z: 1e20 }");
  EXPECT_EQ(fmt::format("{}", Vec2<std::uint64_t>{800, 600}), "Vec2 { x: 800, y: 600 }");
  EXPECT_EQ(fmt::format("{}", Vec2<double>{std::nan(""), -INFINITY}), "Vec2 { x: NaN, y: -inf }");
}

}  // namespace
