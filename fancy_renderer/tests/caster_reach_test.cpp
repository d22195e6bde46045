// Where casters can write into a shadow map: every point of a caster's box,
// mapped the way the shaders map it, lands inside the reach; the reach stays
// small for small casters, and is the whole map when the box is not finite.
#include "fancy_renderer/shadow/caster_reach.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace rovanta_fancy_renderer;

// The include's shadowmap_vt, in double precision, as a texel position.
geom::Vec2<double> texel_of(geom::Vec3<double> pos, const MapMapping& m) {
  // Each point slides to y = 0, moving -1 in x and +2 in z per unit of height, then is taken
  // relative to the map centre.
  double gx = pos.x - pos.y - m.center.x;
  double gz = pos.z + 2 * pos.y - m.center.y;
  double px = gx / m.coverage, pz = gz / m.coverage;
  const double l = std::hypot(px, pz);
  // The warp keeps each direction but raises the distance to the power 0.4, so texels crowd near
  // the centre; l > 0 keeps the centre itself from a division by zero.
  if (m.warp && l > 0) {
    px = px / l * std::pow(l, 0.4);
    pz = pz / l * std::pow(l, 0.4);
  }
  const double n = static_cast<double>(m.side);
  // Maps -1..1 to 0..side, so a coverage-distance offset reaches the map's edge.
  return {(px * 0.5 + 0.5) * n, (pz * 0.5 + 0.5) * n};
}

// Corners, edge midpoints and a grid inside the box.
std::vector<geom::Vec3<double>> samples(const Box3& b) {
  std::vector<geom::Vec3<double>> points;
  // n = 6 gives 7 steps per axis, 343 points including the corners and, at step 3, the edge
  // midpoints.
  constexpr int n = 6;
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j <= n; ++j) {
      for (int k = 0; k <= n; ++k) {
        auto at = [](double lo, double hi, int t) { return lo + (hi - lo) * t / n; };
        points.push_back({at(b.min.x, b.max.x, i), at(b.min.y, b.max.y, j), at(b.min.z, b.max.z, k)});
      }
    }
  }
  return points;
}

TEST(CasterReach, HoldsEveryTexelItsBoxMapsTo) {
  struct Case {
    const char* what;
    Box3 box;
    MapMapping mapping;
  };
  // Centred away from the origin, so a robot near (-8, -20) projects well off the map's middle.
  const MapMapping dynamic{{-40, 0}, 150, true, 4096};
  const std::vector<Case> cases = {
      {"robot far from the centre", {{-9, 0, -21}, {-7, 2, -19}}, dynamic},
      {"ball straddling the centre's light ray", {{-42, 0, -3}, {-38, 4, 1}}, dynamic},
      {"body exactly over the centre", {{-1, 0, -1}, {1, 2, 1}}, {{0, 0}, 150, true, 4096}},
      {"body partly off the map", {{140, 0, 0}, {170, 3, 10}}, {{0, 0}, 150, true, 4096}},
      {"unwarped landscape corner", {{-300, 0, 250}, {-250, 30, 300}}, {{0, 0}, 300, false, 4096}},
      {"small map", {{3, 5, -12}, {7, 5, -8}}, {{0, 0}, 20, false, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TexelRect reach = map_reach(c.box, c.mapping);
    for (const auto& p : samples(c.box)) {
      const auto t = texel_of(p, c.mapping);
      const double n = static_cast<double>(c.mapping.side);
      // Off the map nothing is written.
      if (t.x < 0 || t.y < 0 || t.x >= n || t.y >= n) continue;
      // The reach is half-open: bottom_left is inclusive and top_right exclusive, hence LE below
      // and GT above.
      EXPECT_LE(double(reach.bottom_left.x), std::floor(t.x)) << p.x << " " << p.y << " " << p.z;
      EXPECT_GT(double(reach.top_right.x), std::floor(t.x)) << p.x << " " << p.y << " " << p.z;
      EXPECT_LE(double(reach.bottom_left.y), std::floor(t.y)) << p.x << " " << p.y << " " << p.z;
      EXPECT_GT(double(reach.top_right.y), std::floor(t.y)) << p.x << " " << p.y << " " << p.z;
    }
  }
}

TEST(CasterReach, ARobotFarFromTheCentreReachesASmallPartOfTheMap) {
  const TexelRect reach = map_reach({{-9, 0, -21}, {-7, 2, -19}}, {{-40, 0}, 150, true, 4096});
  // The reach must cover less than 1% of the 4096 x 4096 map's area.
  EXPECT_LT(reach.width() * reach.height(), 4096u * 4096u / 100u);
  EXPECT_FALSE(is_empty(reach));
}

TEST(CasterReach, ABoxThatIsNotFiniteReachesTheWholeMap) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const TexelRect whole{{0, 0}, {4096, 4096}};
  EXPECT_EQ(map_reach({{nan, 0, 0}, {1, 1, 1}}, {{0, 0}, 150, true, 4096}), whole);
  // A NaN or infinite corner gives the whole map, 0 to side on both axes.
  EXPECT_EQ(map_reach({{0, 0, 0}, {std::numeric_limits<double>::infinity(), 1, 1}}, {{0, 0}, 150, true, 4096}), whole);
}

TEST(CasterReach, PlacedBoxHoldsTheMeshAsTheShadersPlaceIt) {
  const Box3 local{{-1, -0.5, -2}, {1, 0.5, 3}};
  struct Case {
    const char* what;
    geom::Mat4<float> m;
    float scale;
    geom::Vec3<float> offset;
  };
  const std::vector<Case> cases = {
      {"turned about y", geom::Mat4<float>::rotate_y(0.7f), 0.5f, {3, 1, -4}},
      {"turned about x, moved", geom::Mat4<float>::translate({1, 2, 3}) * geom::Mat4<float>::rotate_x(2.1f), 1.0f, {}},
      {"scaled and mirrored", geom::Mat4<float>::scale_uniform(2.0f), -1.5f, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Box3 placed = placed_box(local, c.m, c.scale, c.offset);
    for (const auto& v : samples(local)) {
      // The local point is scaled first, as the shaders do before applying the matrix.
      const double x = v.x * c.scale, y = v.y * c.scale, z = v.z * c.scale;
      for (std::size_t row = 0; row < 3; ++row) {
        // The matrix is read column-major: row r of column c is m[c * 4 + r], with translation in
        // column 3.
        auto e = [&](std::size_t col) { return double(c.m.m[col * 4 + row]); };
        const double offset = row == 0 ? c.offset.x : row == 1 ? c.offset.y : c.offset.z;
        // The world coordinate for this row: the matrix row applied to the scaled point, plus the
        // offset.
        const double w = e(0) * x + e(1) * y + e(2) * z + e(3) + offset;
        const double lo = row == 0 ? placed.min.x : row == 1 ? placed.min.y : placed.min.z;
        const double hi = row == 0 ? placed.max.x : row == 1 ? placed.max.y : placed.max.z;
        // A small tolerance allows for float matrices being widened to double.
        EXPECT_GE(w, lo - 1e-9);
        EXPECT_LE(w, hi + 1e-9);
      }
    }
  }
}

TEST(CasterReach, UnitingKeepsBothAndIgnoresEmptyRectangles) {
  const TexelRect a{{10, 20}, {30, 40}};
  const TexelRect b{{25, 5}, {50, 22}};
  // Uniting gives the smallest rectangle holding both: 10..50 wide and 5..40 high.
  EXPECT_EQ(united(a, b), (TexelRect{{10, 5}, {50, 40}}));
  // A default TexelRect counts as empty and leaves the other unchanged on either side.
  EXPECT_EQ(united(TexelRect{}, b), b);
  EXPECT_EQ(united(a, TexelRect{}), a);
}

}  // namespace
