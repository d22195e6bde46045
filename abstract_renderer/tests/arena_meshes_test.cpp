/*
 * Checks the arena meshes built from the default arena: vertex counts per segment count,
 * coordinate extents, the first triangles and texture coordinates at two segments, the span of the
 * rounded edges' v coordinate, winding against the arena's distance, the exactness of reversed and
 * of the mirrored second half, and that odd arenas still mesh while broken input stops the
 * process. Each mesh is read as a flat triangle list, three vertices per triangle.
 */
#include "abstract_renderer/arena/arena_meshes.hpp"
#include "model/distance_and_normal.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace rovanta_abstract_renderer::arena {
namespace {

using rovanta_model::client_view::Arena;
using V3 = geom::Vec3<double>;

Arena builtin() { return rovanta_model::client_view::default_arena(); }

// Pairs each of the eight meshes with its name so tests can loop over them; the count table below
// follows this order.
struct Named {
  const char* name;
  const Mesh ArenaMeshes::*list;
};
constexpr Named lists[] = {
    {"ground", &ArenaMeshes::ground},         {"bottom_corner", &ArenaMeshes::bottom_corner},
    {"goal_outline", &ArenaMeshes::goal_outline}, {"top_corner", &ArenaMeshes::top_corner},
    {"ceiling", &ArenaMeshes::ceiling},       {"wall", &ArenaMeshes::wall},
    {"goal_wall", &ArenaMeshes::goal_wall},   {"goal_ceiling", &ArenaMeshes::goal_ceiling},
};

TEST(ArenaMeshes, VertexCountsFollowTheSegmentCount) {
  struct Case {
    std::uint32_t n;
    std::size_t counts[8];
  };
  // Ground has 78 vertices at 5 segments and 138 at 10, while goal_ceiling keeps 6 at both.
  const Case cases[] = {
      {5, {78, 1140, 420, 420, 42, 126, 504, 6}},
      {10, {138, 4080, 1440, 1440, 72, 216, 1584, 6}},
  };
  for (const Case& c : cases) {
    const ArenaMeshes meshes = ArenaMeshes::generate(builtin(), c.n);
    const ArenaMeshes mirrored = ArenaMeshes::reversed(meshes);
    for (std::size_t i = 0; i < 8; ++i) {
      EXPECT_EQ((meshes.*lists[i].list).size(), c.counts[i]) << lists[i].name << " n=" << c.n;
      EXPECT_EQ((mirrored.*lists[i].list).size(), c.counts[i]) << lists[i].name << " n=" << c.n;
    }
  }
}

TEST(ArenaMeshes, BuiltInArenaExtents) {
  struct Case {
    const Mesh ArenaMeshes::*list;
    double min_x, max_x;
  };
  const Case cases[] = {
      {&ArenaMeshes::bottom_corner, -30, 30}, {&ArenaMeshes::top_corner, -30, 30},
      {&ArenaMeshes::wall, -30, 30},          {&ArenaMeshes::goal_outline, -16, 16},
      {&ArenaMeshes::goal_wall, -15, 15},     {&ArenaMeshes::ground, -27, 27},
      {&ArenaMeshes::goal_ceiling, -12, 12},
  };
  for (std::uint32_t n : {5u, 10u}) {
    const ArenaMeshes m = ArenaMeshes::generate(builtin(), n);
    for (const Case& c : cases) {
      const Mesh& mesh = m.*c.list;
      // Lowest and highest x over the mesh; each mesh checked here must be non-empty for the
      // dereferences.
      const auto [lo, hi] = std::minmax_element(mesh.begin(), mesh.end(), [](const Vertex& a, const Vertex& b) {
        return a.position.x < b.position.x;
      });
      EXPECT_NEAR(lo->position.x, c.min_x, 1e-9);
      EXPECT_NEAR(hi->position.x, c.max_x, 1e-9);
    }
    const auto max_z = [](const Mesh& mesh) {
      double z = -1e9;
      for (const Vertex& v : mesh) z = std::max(z, v.position.z);
      return z;
    };
    EXPECT_NEAR(max_z(m.ground), 47, 1e-9);
    EXPECT_NEAR(max_z(m.bottom_corner), 50, 1e-9);
    EXPECT_NEAR(max_z(m.goal_wall), 50, 1e-9);
    // Flat pieces lie exactly at their heights: ground at 0, ceiling at 20, goal ceiling at 10.
    for (const Vertex& v : m.ground) EXPECT_EQ(v.position.y, 0.0);
    for (const Vertex& v : m.ceiling) EXPECT_EQ(v.position.y, 20.0);
    for (const Vertex& v : m.goal_ceiling) EXPECT_EQ(v.position.y, 10.0);
  }
}

void expect_near(const V3& a, const V3& b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-4) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

TEST(ArenaMeshes, TwoSegmentOutlinesAndFirstTriangles) {
  const ArenaMeshes m = ArenaMeshes::generate(builtin(), 2);
  // The first two bottom-corner triangles, a quad spanning z from 0 to 27, compared to four
  // decimals.
  const V3 corner[] = {{27, 0, 0}, {27, 0, 27}, {29.1213, 0.8787, 0},
                       {29.1213, 0.8787, 0}, {27, 0, 27}, {29.1213, 0.8787, 27}};
  for (int i = 0; i < 6; ++i) expect_near(m.bottom_corner[i].position, corner[i], "bottom_corner " + std::to_string(i));

  // Ground texture coordinates are (z, x) of the position, compared exactly: (-27, 0, 0) has uv
  // (0, -27).
  const V3 ground[] = {{-27, 0, 0}, {27, 0, 27}, {27, 0, 0}};
  const geom::Vec2<double> ground_uv[] = {{0, -27}, {27, 27}, {0, 27}};
  for (int i = 0; i < 3; ++i) {
    expect_near(m.ground[i].position, ground[i], "ground " + std::to_string(i));
    EXPECT_EQ(m.ground[i].uv, ground_uv[i]);
  }

  // u runs along the side wall (27), round the corner (two chords of 9.9497)
  // and on along the end wall to x = 0.
  double corner_end_u = 0;
  double centre_u = 0;
  for (const Vertex& v : m.wall) {
    // Exact comparisons pick single vertices; a missing one leaves its u at 0 and fails below.
    if (v.position.x == 17 && v.position.z == 40 && v.position.y == 13) corner_end_u = v.uv.x;
    if (v.position.x == 0 && v.position.y == 13) centre_u = v.uv.x;
  }
  EXPECT_NEAR(corner_end_u, 46.8995, 1e-4);
  // The centre lies 17 past the corner's end, the end wall's run from x = 17 to x = 0; 46.8995 is
  // 27 plus the two chords.
  EXPECT_NEAR(centre_u, 63.8995, 1e-4);
}

TEST(ArenaMeshes, RoundedEdgeProfilesRunFromZeroToOne) {
  for (std::uint32_t n : {5u, 10u}) {
    const ArenaMeshes m = ArenaMeshes::generate(builtin(), n);
    for (const Mesh* mesh : {&m.bottom_corner, &m.goal_outline, &m.top_corner}) {
      double lo = 1e9, hi = -1e9;
      // On each rounded mesh the v coordinate reaches exactly 0 and exactly 1.
      for (const Vertex& v : *mesh) lo = std::min(lo, v.uv.y), hi = std::max(hi, v.uv.y);
      EXPECT_EQ(lo, 0.0);
      EXPECT_EQ(hi, 1.0);
    }
  }
}

// A triangle faces the playing volume when stepping off it along its
// counter-clockwise normal goes deeper into the arena than stepping back.
int count_facing_outwards(const Mesh& mesh, const Arena& arena) {
  int wrong = 0;
  for (std::size_t i = 0; i + 2 < mesh.size(); i += 3) {
    const V3 a = mesh[i].position, b = mesh[i + 1].position, c = mesh[i + 2].position;
    const V3 normal = geom::cross(b - a, c - a);
    if (normal.len() < 1e-9) continue;  // zero-area triangles are allowed
    const V3 centre = (a + b + c) * (1.0 / 3.0);
    // The probe steps 0.01 each way from the triangle's centre along the unit normal.
    const V3 step = normal.normalize() * 0.01;
    const double ahead = rovanta_model::DistanceAndNormal::to_arena(arena, centre + step).distance;
    const double behind = rovanta_model::DistanceAndNormal::to_arena(arena, centre - step).distance;
    // Written as !(ahead > behind) so a tie or a NaN distance also counts as facing outwards.
    if (!(ahead > behind)) ++wrong;
  }
  return wrong;
}

TEST(ArenaMeshes, EveryTriangleIsCounterClockwiseFromInside) {
  // One and two segments are included, where the rounded pieces are coarsest.
  for (std::uint32_t n : {1u, 2u, 5u, 10u}) {
    const ArenaMeshes m = ArenaMeshes::generate(builtin(), n);
    const ArenaMeshes r = ArenaMeshes::reversed(m);
    for (const Named& l : lists) {
      EXPECT_EQ(count_facing_outwards(m.*l.list, builtin()), 0) << l.name << " n=" << n;
      EXPECT_EQ(count_facing_outwards(r.*l.list, builtin()), 0) << "reversed " << l.name << " n=" << n;
    }
  }
}

TEST(ArenaMeshes, ReversedMirrorsInZAndTwiceGivesBackTheSameBits) {
  const ArenaMeshes m = ArenaMeshes::generate(builtin(), 5);
  const ArenaMeshes r = ArenaMeshes::reversed(m);
  const ArenaMeshes rr = ArenaMeshes::reversed(r);
  for (const Named& l : lists) {
    const Mesh& a = m.*l.list;
    const Mesh& b = r.*l.list;
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      // Reversed lists the vertices in the opposite order with z negated; reversing a triangle
      // list turns each triangle round, which keeps the winding counter-clockwise after the
      // mirror.
      const Vertex& v = a[a.size() - 1 - i];
      EXPECT_EQ(b[i].position, (V3{v.position.x, v.position.y, -v.position.z})) << l.name;
      EXPECT_EQ(b[i].uv, v.uv) << l.name;
    }
    const Mesh& back = rr.*l.list;
    for (std::size_t i = 0; i < a.size(); ++i) {
      // EXPECT_EQ counts 0.0 and -0.0 as equal, so the sign bit is checked separately: two
      // negations must give back each zero's sign.
      EXPECT_EQ(std::signbit(back[i].position.z), std::signbit(a[i].position.z)) << l.name;
      EXPECT_EQ(back[i].position, a[i].position) << l.name;
    }
  }
}

TEST(ArenaMeshes, MirrorCompletionNegatesXOfTheFirstHalfBackwards) {
  const ArenaMeshes m = ArenaMeshes::generate(builtin(), 5);
  for (const Mesh* mesh : {&m.bottom_corner, &m.goal_outline, &m.top_corner, &m.ceiling, &m.wall, &m.goal_wall}) {
    // The second half is the first half in reverse order with x negated, so a zero x turns into
    // -0.0, as the sign bit check requires.
    const std::size_t half = mesh->size() / 2;
    for (std::size_t i = 0; i < half; ++i) {
      const Vertex& src = (*mesh)[half - 1 - i];
      const Vertex& dst = (*mesh)[half + i];
      EXPECT_EQ(dst.position.x, -src.position.x);
      EXPECT_EQ(std::signbit(dst.position.x), !std::signbit(src.position.x));
      EXPECT_EQ(dst.position.y, src.position.y);
      EXPECT_EQ(dst.uv, src.uv);
    }
  }
}

TEST(ArenaMeshes, UnusualArenasStillMesh) {
  // A foot radius unlike the goal's top radius: the goal wall's lowest piece leans.
  Arena leaning = builtin();
  leaning.bottom_radius = 2;
  const ArenaMeshes m = ArenaMeshes::generate(leaning, 5);
  // Same count as the built-in arena at five segments.
  EXPECT_EQ(m.goal_wall.size(), 504u);

  // Zero radii collapse the rounded edges onto lines instead of filling them with NaN.
  Arena sharp = builtin();
  sharp.bottom_radius = 0;
  sharp.goal_side_radius = 0;
  const ArenaMeshes s = ArenaMeshes::generate(sharp, 5);
  // An ASSERT inside the lambda only returns from the lambda for that mesh.
  s.for_each([](const Mesh& mesh) {
    for (const Vertex& v : mesh) {
      ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z));
      ASSERT_TRUE(std::isfinite(v.uv.x) && std::isfinite(v.uv.y));
    }
  });
}

TEST(ArenaMeshesDeathTest, BrokenRadiusOrNoSegmentsStops) {
  Arena negative = builtin();
  negative.top_radius = -7;
  // Exit code 101 and the assertion text are matched: a negative top radius trips the top radius
  // check, and zero segments trip the bottom radius check.
  EXPECT_EXIT(ArenaMeshes::generate(negative, 5), testing::ExitedWithCode(101),
              "assertion failed: \\(\\(p2 - p1\\).len\\(\\) - arena.top_radius\\).abs\\(\\) < EPS");
  EXPECT_EXIT(ArenaMeshes::generate(builtin(), 0), testing::ExitedWithCode(101),
              "assertion failed: \\(\\(p2 - p1\\).len\\(\\) - arena.bottom_radius\\).abs\\(\\) < EPS");
}

}  // namespace
}  // namespace rovanta_abstract_renderer::arena
