// The sphere and line drawers without GL: the unit-sphere mesh (its size, its
// points on the unit sphere and its winding, on which the outline's two culled
// passes depend) and the widths and radii that reach GL.
#include "schematic_renderer/line/line_renderer.hpp"
#include "schematic_renderer/sphere/sphere_mesh.hpp"
#include "schematic_renderer/sphere/sphere_renderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace {

using rovanta_schematic_renderer::sphere::unit_sphere_mesh;

TEST(UnitSphereMesh, TwentyBandsOfClockwiseTrianglesOnTheUnitSphere) {
  const auto indexed = unit_sphere_mesh();
  // Every ring point is used, and stored once.
  ASSERT_EQ(indexed.points.size(), 420u);
  std::vector<bool> used(indexed.points.size());
  for (const std::uint16_t corner : indexed.corners) used.at(corner) = true;
  EXPECT_EQ(std::count(used.begin(), used.end(), true), 420);
  const auto mesh = indexed.triangle_list();
  ASSERT_EQ(mesh.size(), 2400u);
  for (const auto& v : mesh) {
    const auto& p = v.a_pos;
    EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 1.0f, 1e-6f);
  }
  EXPECT_NEAR(mesh.front().a_pos.y, -1.0f, 1e-6f);  // south pole first
  EXPECT_NEAR(mesh.back().a_pos.y, 1.0f, 1e-6f);

  int clockwise = 0, degenerate = 0;
  for (std::size_t i = 0; i < mesh.size(); i += 3) {
    const auto a = mesh[i].a_pos, b = mesh[i + 1].a_pos, c = mesh[i + 2].a_pos;
    const auto e1 = b - a, e2 = c - a;
    const geom::Vec3<float> n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
    const float area = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (area < 1e-5f) {
      ++degenerate;
      continue;
    }
    const geom::Vec3<float> centre = (a + b + c) / 3.0f;
    // Clockwise seen from outside: the counter-clockwise normal points inward.
    if (n.x * centre.x + n.y * centre.y + n.z * centre.z < 0) ++clockwise;
  }
  EXPECT_EQ(degenerate, 40);
  EXPECT_EQ(clockwise, 760);
}

}  // namespace

namespace {

using rovanta_schematic_renderer::line::line_width;
using rovanta_schematic_renderer::line::WidthRange;
using rovanta_schematic_renderer::sphere::drawable_radius;

TEST(Drawers, WidthsAndRadiiGLCannotTakeDrawNothing) {
  const WidthRange range{1.0f, 10.0f};
  const float nan = std::nanf("");
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float width;
    std::optional<float> expected;
  };
  const Case widths[] = {{3, 3},         {0.25f, 1},      {10, 10},           {500, 10}, {inf, 10},
                         {0, std::nullopt}, {-2, std::nullopt}, {nan, std::nullopt}, {-inf, std::nullopt}};
  for (const Case& c : widths) EXPECT_EQ(line_width(c.width, range), c.expected) << c.width;
  // A driver that draws only one width draws every line in it.
  EXPECT_EQ(line_width(7, WidthRange{1, 1}), 1.0f);

  for (const float r : {0.5f, 1e30f}) EXPECT_TRUE(drawable_radius(r)) << r;
  for (const float r : {0.0f, -0.0f, -1.0f, nan, inf}) EXPECT_FALSE(drawable_radius(r)) << r;
}

}  // namespace

#include "schematic_renderer/arena/arena.hpp"

#include "abstract_renderer/arena/arena_meshes.hpp"
#include "model/arena.hpp"

namespace {

TEST(ArenaMeshData, SixMeshesOfTheTwoHalvesInDrawingOrder) {
  using rovanta_abstract_renderer::arena::ArenaMeshes;
  const rovanta_model::client_view::Arena arena = rovanta_model::client_view::default_arena();
  const auto meshes = rovanta_schematic_renderer::arena::arena_mesh_data(arena);
  const ArenaMeshes g = ArenaMeshes::generate(arena, 10);
  const std::size_t sizes[] = {g.ground.size(),
                               g.bottom_corner.size() + g.goal_outline.size() + g.top_corner.size(),
                               g.ceiling.size() + g.wall.size() + g.goal_wall.size() + g.goal_ceiling.size()};
  const color::Color<float> colours[] = {{1, 0.5f, 0.5f, 1}, {0.5f, 1, 0.5f, 1}, {0.5f, 0.3f, 0.3f, 1},
                                         {0.3f, 0.5f, 0.3f, 1}, {0.7f, 0.5f, 0.5f, 1}, {0.5f, 0.7f, 0.5f, 1}};
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(meshes[i].color, colours[i]);
    ASSERT_EQ(meshes[i].vertices.size(), sizes[i / 2]);
    ASSERT_GT(meshes[i].vertices.size(), 0u);
    for (const auto& v : meshes[i].vertices) {
      // The generated half holds z >= 0, its mirror z <= 0.
      if (i % 2 == 0) {
        EXPECT_GE(v.a_pos.z, 0.0f);
      } else {
        EXPECT_LE(v.a_pos.z, 0.0f);
      }
    }
  }
}

}  // namespace
