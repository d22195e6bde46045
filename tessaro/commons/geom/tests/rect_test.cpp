/*
 * Tests Rect<float> containment on each edge and on NaN, from_corners with every pair of opposite
 * corners, width and height, and fmt debug text for float and integer rectangles.
 */
#include "geom/rect.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

using R = geom::Rect<float>;
using V = geom::Vec2<float>;

TEST(Rect, ContainsLeftAndBottomEdgesOnly) {
  const R r = R::from_corners({0, 0}, {10, 5});
  struct Case {
    V p;
    bool inside;
  };
  // Each edge is probed on the edge and just past it. A NaN coordinate fails every comparison, so
  // it is outside.
  const Case cases[] = {
      {{0, 0}, true},  {{9.99f, 4.99f}, true}, {{10, 2}, false},          {{3, 5}, false},
      {{-0.01f, 2}, false}, {{3, -0.01f}, false}, {{std::nanf(""), 2}, false}, {{3, std::nanf("")}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(r.contains(c.p), c.inside) << c.p.x << ", " << c.p.y;
}

TEST(Rect, AnyOppositeCornersGiveTheSameRectangle) {
  const R expected{{0, 0}, {10, 5}};
  EXPECT_EQ(R::from_corners({10, 0}, {0, 5}), expected);
  EXPECT_EQ(R::from_corners({0, 5}, {10, 0}), expected);
  EXPECT_EQ(R::from_corners({10, 5}, {0, 0}), expected);
  EXPECT_EQ(expected.width(), 10.0f);
  EXPECT_EQ(expected.height(), 5.0f);
}

TEST(Rect, DebugText) {
  // Float corners print with a decimal point, the u64 rectangle without one.
  EXPECT_EQ(fmt::format("{}", R{{0, 0}, {10, 5.5f}}),
            "Rect { bottom_left: Vec2 { x: 0.0, y: 0.0 }, top_right: Vec2 { x: 10.0, y: 5.5 } }");
  EXPECT_EQ(fmt::format("{}", geom::Rect<std::uint64_t>{{0, 0}, {800, 600}}),
            "Rect { bottom_left: Vec2 { x: 0, y: 0 }, top_right: Vec2 { x: 800, y: 600 } }");
}

}  // namespace
