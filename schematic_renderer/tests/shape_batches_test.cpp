// Debug shapes gathered into draws: which shapes share a draw, and that no
// shape moves past another whose pixels could then change.
#include "schematic_renderer/custom_rendering/shape_batches.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace rovanta_schematic_renderer::custom_rendering;
using Kind = ShapeBatch::Kind;
using Colour = color::Color<float>;

// opaque_red and see_through_red differ only in alpha, 1 against 0.5, so the cases can tell
// whether opacity alone changes how lines gather.
const Colour opaque_red{1, 0, 0, 1}, blue{0, 0, 1, 1}, see_through_red{1, 0, 0, 0.5f};

// Every sphere has the same centre, so only colour and radius tell shapes apart; radii of 0 and -1
// serve as spheres that draw nothing.
Shape sphere(Colour colour, float radius = 1) { return SphereShape{{0, 1, 0}, radius, colour}; }
// Every line joins the same two points, so width and colour are what the cases vary; widths of 0
// and NaN serve as lines that draw nothing.
Shape line(float width, Colour colour) { return LineShape{{0, 1, 0}, {5, 1, 5}, width, colour}; }
// A panel carries text and no colour; the cases expect its batch to hold an empty colour and width
// 0.
Shape panel() { return PanelText{{"note"}}; }

// Each expected batch is kind, colour, width (0 for spheres and panels) and the indices of its
// shapes in the input list.
TEST(ShapeBatches, ShapesShareADrawOnlyWhereTheOrderCannotShow) {
  struct Case {
    std::string name;
    std::vector<Shape> shapes;
    std::vector<ShapeBatch> expected;
  };
  // In the last case, the width range {1, 10} passed below clamps 40 and 500 to 10 and 0.25 to 1.
  // Indices 0 and 2 then form the width-10 draw and 1 and 3 the width-1 draw, in the order each
  // width first appears.
  const std::vector<Case> cases = {
      {"a run of spheres of one colour is one draw",
       {sphere(opaque_red), sphere(opaque_red), sphere(opaque_red)},
       {{Kind::Spheres, opaque_red, 0, {0, 1, 2}}}},
      {"a sphere of another colour starts a draw, and spheres never move back",
       {sphere(opaque_red), sphere(blue), sphere(opaque_red)},
       {{Kind::Spheres, opaque_red, 0, {0}}, {Kind::Spheres, blue, 0, {1}}, {Kind::Spheres, opaque_red, 0, {2}}}},
      {"a sphere does not move past a line of its colour",
       {sphere(opaque_red), line(1, opaque_red), sphere(opaque_red)},
       {{Kind::Spheres, opaque_red, 0, {0}}, {Kind::Lines, opaque_red, 1, {1}}, {Kind::Spheres, opaque_red, 0, {2}}}},
      {"opaque lines of one colour gather by width",
       {line(1, opaque_red), line(2, opaque_red), line(1, opaque_red), line(2, opaque_red), line(3, opaque_red)},
       {{Kind::Lines, opaque_red, 1, {0, 2}}, {Kind::Lines, opaque_red, 2, {1, 3}}, {Kind::Lines, opaque_red, 3, {4}}}},
      {"see-through lines keep their order",
       {line(1, see_through_red), line(2, see_through_red), line(1, see_through_red)},
       {{Kind::Lines, see_through_red, 1, {0}},
        {Kind::Lines, see_through_red, 2, {1}},
        {Kind::Lines, see_through_red, 1, {2}}}},
      {"a line does not move past a line of another colour",
       {line(1, opaque_red), line(2, blue), line(1, opaque_red)},
       {{Kind::Lines, opaque_red, 1, {0}}, {Kind::Lines, blue, 2, {1}}, {Kind::Lines, opaque_red, 1, {2}}}},
      {"nor past a sphere",
       {line(1, opaque_red), sphere(opaque_red), line(1, opaque_red)},
       {{Kind::Lines, opaque_red, 1, {0}}, {Kind::Spheres, opaque_red, 0, {1}}, {Kind::Lines, opaque_red, 1, {2}}}},
      {"consecutive lines of one width and colour share a draw even when see-through",
       {line(2, see_through_red), line(2, see_through_red)},
       {{Kind::Lines, see_through_red, 2, {0, 1}}}},
      {"a panel closes every draw before it",
       {line(1, opaque_red), sphere(blue), panel(), sphere(blue), line(1, opaque_red)},
       {{Kind::Lines, opaque_red, 1, {0}},
        {Kind::Spheres, blue, 0, {1}},
        {Kind::Panel, {}, 0, {2}},
        {Kind::Spheres, blue, 0, {3}},
        {Kind::Lines, opaque_red, 1, {4}}}},
      {"what draws nothing neither draws nor splits a run",
       {sphere(opaque_red), sphere(opaque_red, 0), line(0, opaque_red), line(std::nanf(""), opaque_red), sphere(opaque_red, -1), sphere(opaque_red)},
       {{Kind::Spheres, opaque_red, 0, {0, 5}}}},
      {"widths beyond the driver's range share the clamped width",
       {line(40, opaque_red), line(0.25f, opaque_red), line(500, opaque_red), line(1, opaque_red)},
       {{Kind::Lines, opaque_red, 10, {0, 2}}, {Kind::Lines, opaque_red, 1, {1, 3}}}},
  };
  for (const Case& c : cases) {
    // A failure then names the case it came from.
    SCOPED_TRACE(c.name);
    // The second pair is the line-width range that the clamping case relies on. EXPECT_EQ compares
    // whole lists, so the order of the batches is checked as well as their contents.
    EXPECT_EQ(shape_batches(PlayerShapes{c.shapes, true}, {1.0f, 10.0f}), c.expected);
  }
}

TEST(ShapeBatches, EveryDrawnShapeIsInExactlyOneDrawInRecordOrderWithinIt) {
  // A long mixed list: spheres and lines of three colours, opaque and not,
  // four widths, panels now and then.
  const Colour colours[] = {opaque_red, blue, see_through_red};
  std::vector<Shape> shapes;
  for (int i = 0; i < 300; ++i) {
    // The colour changes every 7 shapes and cycles through all three, so runs keep breaking
    // between opaque and see-through colours.
    const Colour c = colours[(i / 7) % 3];
    // Panels fall at 49, 99 and so on up to 299, six in all.
    if (i % 50 == 49) {
      shapes.push_back(panel());
    } else if (i % 3 == 0) {
      shapes.push_back(sphere(c));
    } else {
      // Line widths cycle 1 to 4, and every sphere has radius 1, so every shape here draws
      // something and none may be dropped.
      shapes.push_back(line(float(1 + i % 4), c));
    }
  }
  const auto batches = shape_batches(PlayerShapes{shapes, true}, {1.0f, 10.0f});
  // Counts how many batches name each input index.
  std::vector<int> seen(shapes.size(), 0);
  for (const ShapeBatch& batch : batches) {
    // ASSERT stops this test at the first empty batch.
    ASSERT_FALSE(batch.shapes.empty());
    for (std::size_t k = 0; k < batch.shapes.size(); ++k) {
      ++seen[batch.shapes[k]];
      if (k > 0) {
        // Strictly increasing indices mean record order within a draw and no index repeated in it.
        EXPECT_LT(batch.shapes[k - 1], batch.shapes[k]);
      }
    }
  }
  // Exactly 1 means no shape is lost and none is drawn twice across draws.
  for (std::size_t i = 0; i < shapes.size(); ++i) EXPECT_EQ(seen[i], 1) << "shape " << i;
}

}  // namespace
