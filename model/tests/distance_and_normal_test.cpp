#include "model/distance_and_normal.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

using rovanta_model::DistanceAndNormal;
using V3 = geom::Vec3<double>;
namespace cv = rovanta_model::client_view;

DistanceAndNormal at(V3 point) { return DistanceAndNormal::to_arena(cv::default_arena(), point); }

TEST(DistanceAndNormal, NearestSurfaceOfKnownPoints) {
  struct Case {
    const char* where;
    V3 point;
    double distance;
    V3 normal;
  };
  const Case cases[] = {
      {"above the centre spot", {0, 1, 0}, 1.0, {0, 1, 0}},
      // Equally near floor and ceiling: the later surface, the ceiling, wins.
      {"half way up", {0, 10, 0}, 10.0, {0, -1, 0}},
      {"near the side wall", {29, 10, 0}, 1.0, {-1, 0, 0}},
      {"near the negative side wall", {-29, 10, 0}, 1.0, {1, 0, 0}},
      // The end wall is not measured inside the goal mouth.
      {"in the goal mouth", {0, 1, 45}, 1.0, {0, 1, 0}},
      {"in the other goal mouth", {0, 1, -45}, 1.0, {0, 1, 0}},
      {"in front of the end wall beside the goal", {16.5, 5, 39}, 1.0, {0, 0, -1}},
      {"near the goal back wall", {0, 5, 49}, 1.0, {0, 0, -1}},
      {"under the goal ceiling", {0, 9, 45}, 1.0, {0, -1, 0}},
      {"in the vertical arena corner", {23, 10, 35}, 3.0, {-0.6, 0, -0.8}},
      {"in the ceiling corner", {23, 18, 35}, 7.0 - std::sqrt(41.0), V3{-2.4, -5, -3.2} / std::sqrt(41.0)},
      // Points within EPS of a guard: a guard that loses its EPS, or has it on
      // the other side, picks another surface here.
      {"end wall just inside the goal post line", {16 - 0.5e-5, 5, 39.5}, 0.5, {0, 0, -1}},
      {"floor edge just inside the goal post line", {16 - 0.5e-5, 2.5, 39.5}, 3.0 - std::sqrt(6.5),
       V3{0, 0.5, -2.5} / std::sqrt(6.5)},
      {"goal ceiling just before its back rounding", {0, 9, 47 + 0.5e-5}, 1.0, {0, -1, 0}},
  };
  for (const Case& c : cases) {
    const DistanceAndNormal result = at(c.point);
    EXPECT_NEAR(result.distance, c.distance, 1e-13) << c.where;
    EXPECT_NEAR(result.normal.x, c.normal.x, 1e-13) << c.where;
    EXPECT_NEAR(result.normal.y, c.normal.y, 1e-13) << c.where;
    EXPECT_NEAR(result.normal.z, c.normal.z, 1e-13) << c.where;
  }
}

TEST(DistanceAndNormal, BottomEdgeIsRoundedWithTheFloorRadius) {
  // 45 degrees into the bottom edge of the side wall: the sphere centre is at
  // (27, 3, z), so the point (28, 2, 0) lies sqrt(2) from it.
  const DistanceAndNormal result = at({28, 2, 0});
  EXPECT_DOUBLE_EQ(result.distance, 3.0 - std::sqrt(2.0));
  EXPECT_NEAR(result.normal.x, -std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(result.normal.y, std::sqrt(0.5), 1e-15);
  EXPECT_EQ(result.normal.z, 0.0);
}

TEST(DistanceAndNormal, PointSymmetricPointsDifferOnlyInNormalSigns) {
  for (double a : {1.0, 12.5, 27.9}) {
    for (double y : {0.5, 2.5, 9.0, 16.0}) {
      for (double b : {3.0, 25.0, 38.5, 44.0}) {
        const DistanceAndNormal p = at({a, y, b});
        const DistanceAndNormal q = at({-a, y, -b});
        EXPECT_EQ(p.distance, q.distance);
        EXPECT_EQ(p.normal.x, -q.normal.x);
        EXPECT_EQ(p.normal.y, q.normal.y);
        EXPECT_EQ(p.normal.z, -q.normal.z);
      }
    }
  }
}

TEST(DistanceAndNormal, EveryPointOfTheVolumeGetsAFiniteUnitNormal) {
  // A sweep through field and goals, corners and edges included.
  for (double x = -31; x <= 31; x += 0.5) {
    for (double y = -1; y <= 21; y += 0.5) {
      for (double z = -51; z <= 51; z += 0.5) {
        const DistanceAndNormal r = at({x, y, z});
        ASSERT_TRUE(std::isfinite(r.distance)) << x << " " << y << " " << z;
        ASSERT_NEAR(r.normal.len(), 1.0, 1e-12) << x << " " << y << " " << z;
      }
    }
  }
}

// The tick skips the field for a body clear of every surface: that must
// never skip a body that touches one, and where the field is given it is
// `to_arena`'s answer bit for bit. Swept for the bodies' radii over field,
// walls, corners and goals, in the built-in arena and a long narrow one.
TEST(DistanceAndNormal, WithinARadiusIsTheFieldOrSurelyNothingNear) {
  cv::Arena narrow = cv::default_arena();
  narrow.width = 32.5;
  narrow.depth = 140.0;
  narrow.corner_radius = 16.0;
  for (const cv::Arena& arena : {cv::default_arena(), narrow}) {
    std::size_t skipped = 0;
    for (const double radius : {1.0, 1.05, 2.0}) {
      for (double x = -arena.width / 2 - 1; x <= arena.width / 2 + 1; x += 0.37) {
        for (double y = -0.5; y <= arena.height + 0.5; y += 0.41) {
          for (double z = -arena.depth / 2 - 11; z <= arena.depth / 2 + 11; z += 0.43) {
            const DistanceAndNormal full = DistanceAndNormal::to_arena(arena, {x, y, z});
            DistanceAndNormal within;
            if (!DistanceAndNormal::to_arena_within(arena, {x, y, z}, radius, within)) {
              ++skipped;
              ASSERT_GT(full.distance, radius) << x << " " << y << " " << z;
              continue;
            }
            ASSERT_EQ(std::bit_cast<std::uint64_t>(within.distance), std::bit_cast<std::uint64_t>(full.distance));
            ASSERT_EQ(within.normal, full.normal) << x << " " << y << " " << z;
          }
        }
      }
    }
    EXPECT_GT(skipped, 0u) << "the shortcut never applied";
  }
}

}  // namespace
