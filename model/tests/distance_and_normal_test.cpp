#include "model/distance_and_normal.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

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

bool same_bits(const DistanceAndNormal& a, const DistanceAndNormal& b) {
  return std::memcmp(&a.distance, &b.distance, sizeof a.distance) == 0 &&
         std::memcmp(&a.normal, &b.normal, sizeof a.normal) == 0;
}

// Coordinates on and around each threshold: both sides of the tests' eps and
// of the 1e-3 margins that the shortcuts and regions are proved with, down to
// the neighbouring doubles of each margin's boundary.
std::vector<double> around(std::initializer_list<double> thresholds) {
  constexpr double eps = 1e-5;
  constexpr double margin = 1e-3;
  constexpr double inf = std::numeric_limits<double>::infinity();
  std::vector<double> values{0.0, -0.0};
  for (const double t : thresholds) {
    for (const double offset : {-0.3, -1.5 * margin, -0.5 * margin, -2 * eps, -eps, -0.5 * eps, 0.0, 0.5 * eps, eps,
                                2 * eps, 0.5 * margin, 1.5 * margin, 0.3}) {
      values.push_back(t + offset);
    }
    for (const double edge : {t - margin, t + margin}) {
      values.push_back(edge);
      values.push_back(std::nextafter(edge, -inf));
      values.push_back(std::nextafter(edge, inf));
    }
  }
  return values;
}

// The tick's path (the inline answers, then the field by region) against the
// plain computation that makes every test, bit for bit, on a grid through
// every threshold of the field's tests and regions, mirrored into all four
// quadrants, and at random points. Arenas: the built-in one, a long narrow one,
// one whose vertical corners and ceiling edges reach into a wide, shallow goal
// (with a goal top radius that differs from the floor's by the allowed
// rounding), and a small one in which the margins are large against the
// lengths.
TEST(DistanceAndNormal, EveryRegionGivesThePlainFieldBitForBit) {
  cv::Arena narrow = cv::default_arena();
  narrow.width = 32.5;
  narrow.depth = 140.0;
  narrow.corner_radius = 16.0;
  const cv::Arena wide_goal{.width = 60.0,
                            .height = 12.0,
                            .depth = 80.0,
                            .bottom_radius = 2.5,
                            .top_radius = 4.0,
                            .corner_radius = 20.0,
                            .goal_top_radius = 2.5 + 0.4e-5,
                            .goal_width = 50.0,
                            .goal_height = 10.0,
                            .goal_depth = 3.0,
                            .goal_side_radius = 1.5};
  const cv::Arena small{.width = 4.0,
                        .height = 3.0,
                        .depth = 6.0,
                        .bottom_radius = 0.5,
                        .top_radius = 0.7,
                        .corner_radius = 1.5,
                        .goal_top_radius = 0.5,
                        .goal_width = 2.0,
                        .goal_height = 1.0,
                        .goal_depth = 0.6,
                        .goal_side_radius = 0.2};
  std::mt19937_64 random(20260101);
  for (const cv::Arena& a : {cv::default_arena(), narrow, wide_goal, small}) {
    ASSERT_TRUE(cv::check_arena(a).has_value()) << cv::check_arena(a).error();
    const double w2 = a.width / 2;
    const double d2 = a.depth / 2;
    const double gw2 = a.goal_width / 2;
    const double br = a.bottom_radius;
    const double tr = a.top_radius;
    const double cr = a.corner_radius;
    const double gsr = a.goal_side_radius;
    const double gtr = a.goal_top_radius;
    const std::vector<double> xs = around({w2, w2 - cr, w2 - br, w2 - tr, gw2, gw2 + gsr, gw2 - gtr, gw2 - br});
    const std::vector<double> ys =
        around({br, a.height - tr, a.height, a.goal_height, a.goal_height - gtr, a.goal_height + gsr, 1.0, 2.0});
    const std::vector<double> zs = around({d2, d2 - cr, d2 - br, d2 - tr, d2 + gsr, d2 + a.goal_depth,
                                           d2 + a.goal_depth - br, d2 + a.goal_depth - gtr});
    // Each coordinate from its list: every pair of thresholds in two axes
    // comes up many times; then points anywhere in and around the arena.
    std::vector<V3> points;
    const auto pick = [&](const std::vector<double>& values) {
      return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)];
    };
    for (int i = 0; i < 300000; ++i) points.push_back({pick(xs), pick(ys), pick(zs)});
    std::uniform_real_distribution<double> along_x(-w2 - 1, w2 + 1);
    std::uniform_real_distribution<double> along_y(-1, a.height + 1);
    std::uniform_real_distribution<double> along_z(-d2 - a.goal_depth - 1, d2 + a.goal_depth + 1);
    for (int i = 0; i < 100000; ++i) points.push_back({along_x(random), along_y(random), along_z(random)});

    const double radii[] = {0.25 * br, 1.0, 1.05, 2.0};
    std::size_t skipped = 0;
    std::size_t n = 0;
    for (const V3& point : points) {
      // A coordinate of -0.0 stays unmirrored, as any other sign bit of a
      // coordinate that is not below zero.
      const bool flip_x = random() % 2 == 0;
      const bool flip_z = random() % 2 == 0;
      const V3 p{flip_x ? -point.x : point.x, point.y, flip_z ? -point.z : point.z};
      const DistanceAndNormal plain = DistanceAndNormal::to_arena(a, p);
      DistanceAndNormal near;
      rovanta_model::distance_field::near_surfaces(a, p.x, p.y, p.z, near);
      ASSERT_TRUE(same_bits(near, plain)) << p.x << " " << p.y << " " << p.z;
      const double radius = radii[n++ % std::size(radii)];
      DistanceAndNormal within;
      if (!DistanceAndNormal::to_arena_within(a, p, radius, within)) {
        ++skipped;
        ASSERT_GT(plain.distance, radius) << p.x << " " << p.y << " " << p.z;
        continue;
      }
      ASSERT_TRUE(same_bits(within, plain)) << p.x << " " << p.y << " " << p.z << " radius " << radius;
    }
    EXPECT_GT(skipped, 0u);
  }
}

}  // namespace
