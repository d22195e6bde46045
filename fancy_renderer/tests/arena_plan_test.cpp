// The textured arena as plain data: part sizes and order on the built-in
// arena, facing, mirrors, the markings' and trims' placement, texture-scale
// fitting and the goal flash.
#include "fancy_renderer/arena/arena_plan.hpp"
#include "fancy_renderer/arena/fit_scale.hpp"
#include "fancy_renderer/arena/goal_flash.hpp"
#include "fancy_renderer/arena/markings.hpp"
#include "fancy_renderer/colors.hpp"
#include "model/arena.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace rovanta_fancy_renderer::arena;
using rovanta_model::client_view::Arena;

using rovanta_model::client_view::default_arena;

// The right-handed cross product, so a counter-clockwise triangle gives a normal towards the
// viewer.
geom::Vec3<float> cross(geom::Vec3<float> a, geom::Vec3<float> b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(geom::Vec3<float> a, geom::Vec3<float> b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Starts inverted, so the first vertex sets both ends; an empty list keeps min above max.
struct Range {
  float min = 1e30f, max = -1e30f;
};
// The member pointer picks the axis, so one helper serves x and z alike.
Range range(const VertexList& list, float geom::Vec3<float>::*axis) {
  Range r;
  for (const auto& v : list) r.min = std::min(r.min, v.a_pos.*axis), r.max = std::max(r.max, v.a_pos.*axis);
  return r;
}

TEST(ArenaPlan, PartsOfTheBuiltInArenaInOrder) {
  const ArenaPlan plan = plan_arena(default_arena(), ArenaTexturesProperties::defaults());
  struct Case {
    std::string name;
    std::size_t vertices;
    Texture texture;
    Emission emission;
  };
  // The hexagon pattern comes as three parts in a row, each with its own vertex count but the same
  // texture and emission.
  const std::vector<Case> expected = {
      {"ground", 156, Texture::Ground, Emission::None},
      {"bottom_corner", 2280, Texture::BottomCorner, Emission::None},
      {"goal_outline", 840, Texture::GoalOutline, Emission::GoalOutline},
      {"top_corner", 840, Texture::TopCorner, Emission::TopCorner},
      {"ceiling", 84, Texture::Ceiling, Emission::Full},
      {"hexagon", 252, Texture::Hexagon, Emission::Full},
      {"hexagon", 1008, Texture::Hexagon, Emission::Full},
      {"hexagon", 12, Texture::Hexagon, Emission::Full},
      {"overlay_line", 6, Texture::OverlayLine, Emission::None},
      {"overlay_center", 6, Texture::OverlayCenter, Emission::None},
      {"overlay_goal", 12, Texture::OverlayGoal, Emission::None},
      {"overlay_line", 240, Texture::OverlayLine, Emission::None},
      {"extend_goal", 156, Texture::ExtendGoal, Emission::ExtendGoal},
  };
  std::size_t total = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(plan[i].name, expected[i].name);
    EXPECT_EQ(plan[i].vertices.size(), expected[i].vertices);
    EXPECT_EQ(plan[i].texture, expected[i].texture);
    EXPECT_EQ(plan[i].emission, expected[i].emission);
    total += plan[i].vertices.size();
  }
  // The thirteen counts add up to 5892, the vertex total the exported OBJ file has in the GL test.
  EXPECT_EQ(total, 5892u);
}

TEST(ArenaPlan, EveryTriangleFacesTheSideItsNormalsPointTo) {
  // Surfaces take their normals from the distance query (into the arena);
  // markings point up and trims towards the field: a winding mistake in any
  // part shows as a triangle whose front faces away from its normals.
  const ArenaPlan plan = plan_arena(default_arena(), ArenaTexturesProperties::defaults());
  for (const PartPlan& part : plan) {
    SCOPED_TRACE(std::string(part.name));
    int wrong = 0, checked = 0;
    // Steps one triangle at a time; t + 2 < size drops a trailing partial triangle instead of
    // reading past the end.
    for (std::size_t t = 0; t + 2 < part.vertices.size(); t += 3) {
      const auto& a = part.vertices[t];
      const auto& b = part.vertices[t + 1];
      const auto& c = part.vertices[t + 2];
      const auto n = cross(b.a_pos - a.a_pos, c.a_pos - a.a_pos);
      // A face with near-zero area has no reliable direction, so it is neither checked nor counted
      // wrong.
      if (std::sqrt(dot(n, n)) < 1e-4f) continue;  // zero-area triangles stay in the lists
      ++checked;
      // The three vertex normals are summed, so a triangle passes when its face normal points
      // broadly the same way as theirs; a dot product of exactly 0 also counts as wrong.
      if (dot(n, a.a_vn + b.a_vn + c.a_vn) <= 0) ++wrong;
    }
    // Requires at least one real triangle in every part, so a part made only of degenerate faces
    // cannot pass by checking nothing.
    EXPECT_GT(checked, 0);
    EXPECT_EQ(wrong, 0);
  }
}

TEST(ArenaPlan, SurfaceSecondHalfIsTheZMirrorInReverse) {
  const ArenaPlan plan = plan_arena(default_arena(), ArenaTexturesProperties::defaults());
  // Only the first eight parts (ground up to the third hexagon part) are built as mirrored halves;
  // the markings and the trim are checked elsewhere.
  for (std::size_t p = 0; p < 8; ++p) {
    SCOPED_TRACE(std::string(plan[p].name));
    const auto& list = plan[p].vertices;
    const std::size_t half = list.size() / 2;
    for (std::size_t i = 0; i < half; ++i) {
      const auto& a = list[i];
      // Vertex i pairs with vertex size - 1 - i: mirroring in z flips handedness, and reversing
      // the order restores the winding, which the facing test above then confirms.
      const auto& b = list[list.size() - 1 - i];
      // Exact equality, not a tolerance: the mirrored half must copy x and u exactly and negate z
      // exactly.
      ASSERT_EQ(a.a_pos.x, b.a_pos.x);
      ASSERT_EQ(a.a_pos.z, -b.a_pos.z);
      ASSERT_EQ(a.a_vt.x, b.a_vt.x);
    }
  }
}

TEST(ArenaPlan, FittedScalesOfTheBuiltInArena) {
  const ArenaPlan plan = plan_arena(default_arena(), ArenaTexturesProperties::defaults());
  auto largest = [](const VertexList& list) {
    float m = -1e30f;
    for (const auto& v : list) m = std::max(m, v.a_vt.x);
    return m;
  };
  struct Case {
    std::size_t part;
    geom::Vec2<float> nominal;
    bool both;
  };
  // Parts 1 and 3 fit only the first axis; the hexagon parts 5 and 6 fit both axes, keeping the
  // 6:4 ratio.
  for (const Case& c : std::vector<Case>{{1, {8, 1}, false}, {3, {20.1f, 1}, false}, {5, {6, 4}, true}, {6, {6, 4}, true}}) {
    SCOPED_TRACE(c.part);
    const auto scale = plan[c.part].texture_scale;
    // The largest u divided by the fitted scale gives the number of texture repeats along the
    // part, which must be whole.
    const float repeats = largest(plan[c.part].vertices) / scale.x;
    EXPECT_NEAR(repeats, std::round(repeats), 1e-4f);  // a whole number of repeats
    // Rounding to the nearest whole repeat count keeps the fitted scale within half of the nominal
    // one for these parts.
    EXPECT_NEAR(scale.x, c.nominal.x, c.nominal.x / 2);
    // With both axes fitted, y changes by the same ratio as x; with x alone, y keeps its nominal
    // value.
    EXPECT_FLOAT_EQ(scale.y, c.both ? c.nominal.y * scale.x / c.nominal.x : c.nominal.y);
  }
  // Used as given.
  EXPECT_EQ(plan[0].texture_scale, (geom::Vec2<float>{16, 16}));
  EXPECT_EQ(plan[2].texture_scale, (geom::Vec2<float>{8, 1}));
  EXPECT_EQ(plan[4].texture_scale, (geom::Vec2<float>{43, 43}));
  // The third hexagon part keeps its nominal 6 x 4, unlike the two hexagon parts before it.
  EXPECT_EQ(plan[7].texture_scale, (geom::Vec2<float>{6, 4}));
  for (std::size_t p = 8; p < 13; ++p) EXPECT_EQ(plan[p].texture_scale, (geom::Vec2<float>{1, 1}));
}

TEST(FitScale, WholeRepeatsAndNeverFewerThanOne) {
  struct Case {
    std::string name;
    geom::Vec2<float> scale;
    double largest_u;
    FitAxes axes;
    geom::Vec2<float> expected;
  };
  // 100 / 6 is about 16.67 repeats, which rounds to 17, so the fitted width is 100 / 17, about
  // 5.88.
  const float w = 100.0f / 17.0f;
  const std::vector<Case> cases = {
      {"100 / 6 rounds to 17, ratio kept", {6, 4}, 100, FitAxes::Both, {w, 4.0f * w / 6.0f}},
      {"first axis only", {6, 4}, 100, FitAxes::X, {w, 4}},
      {"half rounds away from zero", {8, 1}, 20, FitAxes::X, {20.0f / 3.0f, 1}},
      {"shorter than half a repeat: one repeat", {6, 4}, 2, FitAxes::Both, {2, 4.0f * 2.0f / 6.0f}},
      {"no extent: nominal kept", {6, 4}, 0, FitAxes::Both, {6, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = fit_scale_to_repeats(c.scale, c.largest_u, c.axes);
    EXPECT_FLOAT_EQ(got.x, c.expected.x);
    EXPECT_FLOAT_EQ(got.y, c.expected.y);
    // Whatever the case, a scale must stay finite and positive, so a zero extent never makes a
    // zero or infinite divisor.
    EXPECT_TRUE(std::isfinite(got.x) && got.x > 0 && std::isfinite(got.y) && got.y > 0);
  }
}

TEST(Markings, PlacementOnTheBuiltInArena) {
  const Arena arena = default_arena();
  struct Case {
    std::string name;
    VertexList list;
    std::size_t count;
    Range x, z;
    float y;
  };
  const std::vector<Case> cases = {
      {"centre square", centre_square(arena), 6, {-10, 10}, {-10, 10}, 0.05f},
      {"goal rectangles", goal_rectangles(arena), 12, {-15, 15}, {-37, 37}, 0.05f},
      {"centre line", centre_line(arena), 6, {-27, 27}, {-0.3f, 0.3f}, 0.025f},
      {"curved lines", curved_lines(arena), 240, {-27, 27}, {-23.6333f, 23.6333f}, 0.05f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.list.size(), c.count);
    const auto x = range(c.list, &geom::Vec3<float>::x);
    const auto z = range(c.list, &geom::Vec3<float>::z);
    EXPECT_NEAR(x.min, c.x.min, 1e-4);
    EXPECT_NEAR(x.max, c.x.max, 1e-4);
    EXPECT_NEAR(z.min, c.z.min, 1e-4);
    EXPECT_NEAR(z.max, c.z.max, 1e-4);
    for (const auto& v : c.list) EXPECT_FLOAT_EQ(v.a_pos.y, c.y);
  }
  // The goal rectangle ends 3 in front of the end wall and is 15 deep.
  const auto rectangles = goal_rectangles(arena);
  // The first six vertices are one goal's rectangle; its near edge at z 22 plus the 15 of depth
  // reaches 37, 3 short of the end wall.
  EXPECT_NEAR(range(VertexList(rectangles.begin(), rectangles.begin() + 6), &geom::Vec3<float>::z).min, 22, 1e-5);
  // The curved line runs at D/6 in the middle, 7D/24 at its ends.
  const auto curves = curved_lines(arena);
  // The 0.3 beyond D/6 and 7D/24 equals the half width of the centre line above, whose z runs from
  // -0.3 to 0.3.
  EXPECT_NEAR(curves[0].a_pos.z, 70.0f / 3.0f + 0.3f, 1e-4);    // end, goal side
  // Each quad has six vertices, so vertex 60 starts the eleventh quad (k = 10).
  EXPECT_NEAR(curves[60].a_pos.z, 40.0f / 3.0f + 0.3f, 1e-4);   // k = 10: the middle
}

TEST(Markings, GoalTrimOfTheBuiltInArena) {
  const VertexList trim = goal_trim(default_arena());
  ASSERT_EQ(trim.size(), 156u);  // (15 + 24) * 2 * 2
  // One post's band is 15 fan vertices plus 24, the 39 counted in the size check above.
  const VertexList first(trim.begin(), trim.begin() + 39);
  // Fan around (12, 7) with radius 4 up to K = (16, 11), 0.05 in front of the end wall.
  for (std::size_t i = 0; i < 15; ++i) EXPECT_FLOAT_EQ(first[i].a_pos.z, 39.95f) << i;
  // No normal in the band has a y part, as the trims face across the wall rather than up.
  for (const auto& v : first) EXPECT_FLOAT_EQ(v.a_vn.y, 0.0f);
  EXPECT_EQ(first[0].a_pos, (geom::Vec3<float>{16, 11, 39.95f}));  // K
  EXPECT_FLOAT_EQ(first[1].a_pos.x, 16);                          // A(0) = (16, 7)
  EXPECT_FLOAT_EQ(first[1].a_pos.y, 7);
  EXPECT_NEAR(first[1].a_vt.x, 4.0f / 17.2522f, 1e-4);            // u at x = 16
  EXPECT_FLOAT_EQ(first[1].a_vt.y, 1.0f - 4.0f / 8.0f);
  EXPECT_NEAR(first[14].a_pos.x, 12, 1e-5);                        // A(5) = (12, 11)
  EXPECT_NEAR(first[14].a_vt.x, 0, 1e-6);
  EXPECT_FLOAT_EQ(first[14].a_vt.y, 0);
  // The band's last edge ends the texture (u 1) round the corner.
  float u_max = 0;
  for (const auto& v : first) u_max = std::max(u_max, v.a_vt.x);
  EXPECT_FLOAT_EQ(u_max, 1.0f);
  // Mirrored at the other post, then at the other goal.
  EXPECT_EQ(trim[39].a_pos.x, -trim[0].a_pos.x);
  // The last vertex of the whole trim lies on the other goal's wall, with z negated.
  EXPECT_FLOAT_EQ(trim[155].a_pos.z, -39.95f);
}

TEST(Markings, ShortBandStaysOnTheEndWall) {
  Arena wide = default_arena();
  wide.width = 100;  // the corner starts at x = 37, beyond 16 + 10
  const VertexList trim = goal_trim(wide);
  // A band of 6 vertices instead of 24 per post, times four bands (two posts, two goals).
  ASSERT_EQ(trim.size(), (15u + 6u) * 4u);
  const VertexList first(trim.begin(), trim.begin() + 21);
  const auto x = range(first, &geom::Vec3<float>::x);
  EXPECT_FLOAT_EQ(x.max, 26);  // x0 + goal height
  for (const auto& v : first) EXPECT_FLOAT_EQ(v.a_pos.z, 39.95f);
}

TEST(Markings, MirrorsNegateZeroToMinusZeroAndKeepFacing) {
  VertexList list = flat_quad(-1, 0, 1, 2, 0.05);
  // Appends the z mirror in reverse order, doubling the quad's 6 vertices to 12.
  push_reversed(list);
  ASSERT_EQ(list.size(), 12u);
  // The mirror of z = 0 is -0.0, which compares equal to 0 but keeps its sign bit; both lines
  // below hold together.
  EXPECT_TRUE(std::signbit(list[11].a_pos.z));  // mirror of the first vertex (z = 0), reversed to the end
  EXPECT_EQ(list[11].a_pos.z, 0.0f);
  // All four triangles still face +y after the mirror and reversal.
  for (std::size_t t = 0; t < 12; t += 3) {
    const auto n = cross(list[t + 1].a_pos - list[t].a_pos, list[t + 2].a_pos - list[t].a_pos);
    EXPECT_GT(n.y, 0) << t;
  }
}

TEST(GoalFlash, StrengthAndColourFromTheView) {
  using rovanta_model::render_view::Game;
  struct Case {
    std::string name;
    std::optional<std::int64_t> reset_ticks;
    std::uint64_t tps;
    double ball_z;
    std::optional<double> strength;
    bool green;
  };
  // Cases with a strength trace the fade: counting down from 120 at 60 ticks per second, 111 is 9
  // ticks (0.15 s in) and gives 0.5, 102 is 18 ticks (0.3 s) and gives 1.0. With 0 ticks per
  // second, 120 still gives 0 and 100 already gives full strength. A missing or negative count
  // gives no flash.
  const std::vector<Case> cases = {
      {"during play", std::nullopt, 60, 5, std::nullopt, false},
      {"countdown frame", -1, 60, 5, std::nullopt, false},
      {"pause begins", 120, 60, 5, 0.0, true},
      {"after 0.15 s", 111, 60, -5, 0.5, false},
      {"after 0.3 s", 102, 60, 5, 1.0, true},
      {"end of the pause", 0, 60, 5, 1.0, true},
      {"ball on the middle line", 60, 60, 0, 1.0, false},
      {"no ticks per second, pause begun", 100, 0, 5, 1.0, true},
      {"no ticks per second, pause begins", 120, 0, 5, 0.0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game view;
    view.ticks_per_second = c.tps;
    view.reset_ticks = c.reset_ticks;
    view.ball.position = {0, 2, c.ball_z};
    const auto flash = goal_flash(view);
    ASSERT_EQ(flash.has_value(), c.strength.has_value());
    if (!flash) continue;
    EXPECT_DOUBLE_EQ(flash->strength, *c.strength);
    // The ball at z 5 expects green and at z -5 orange; on the middle line (z 0) it expects
    // orange.
    EXPECT_EQ(flash->color, c.green ? rovanta_fancy_renderer::colors::green : rovanta_fancy_renderer::colors::orange);
  }
}

TEST(GoalFlash, HalvesBlendFromTheirDefaultsToTheFlash) {
  using rovanta_fancy_renderer::colors::green;
  using rovanta_fancy_renderer::colors::orange;
  // With no flash each half keeps its default: orange for +z, green for -z.
  const auto none = team_colors(std::nullopt);
  EXPECT_EQ(none.positive, orange);
  EXPECT_EQ(none.negative, green);
  const auto full = team_colors(GoalFlash{green, 1.0});
  EXPECT_EQ(full.positive, green);
  EXPECT_EQ(full.negative, green);
  const auto half = team_colors(GoalFlash{green, 0.5});
  // At strength 0.5 the +z half sits midway between orange and green.
  EXPECT_FLOAT_EQ(half.positive.r, (orange.r + green.r) / 2);
}

}  // namespace
