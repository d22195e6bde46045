// Robot parts and the ball and pack meshes from small OBJ texts: object names
// by team, unit scaling, flipped texture rows, sphere normals, and clear
// errors for models that cannot be scaled.
#include "fancy_renderer/robot/parts.hpp"
#include "fancy_renderer/unit_model.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace rovanta_fancy_renderer;
using robot::Part;

// One triangle spanning x 0..4 and y 2..4 (centre (2, 3), half extent 2), z 6.
std::string triangle_object(const std::string& name, int base) {
  // OBJ indices count from the start of the whole file, so base moves each face onto its own
  // object's three v and vt lines. base / 3 + 1 picks the object's single vn.
  const auto i = [&](int k) { return std::to_string(base + k); };
  return "o " + name + "\n" +
         "v 0 2 6\nv 4 2 6\nv 4 4 6\nvt 0.25 0.0\nvt 1 0\nvt 1 1\nvn 0 0 1\n" +
         "f " + i(1) + "/" + i(1) + "/" + std::to_string(base / 3 + 1) + " " + i(2) + "/" + i(2) + "/" +
         std::to_string(base / 3 + 1) + " " + i(3) + "/" + i(3) + "/" + std::to_string(base / 3 + 1) + "\n";
}

std::string robot_model(const std::string& prefix, const std::vector<std::string>& parts) {
  std::string text;
  int base = 0;
  // Each part adds three vertices, so base grows by 3 and the objects follow the order of parts.
  for (const auto& p : parts) {
    text += triangle_object(prefix + p, base);
    base += 3;
  }
  return text;
}

const std::vector<std::string> all_parts = {"LegL", "LegR", "HandL", "HandR", "Head", "Body", "Antenna"};

// Team 0 reads objects prefixed FA2 and team 1 objects prefixed FA.
TEST(RobotParts, EachTeamTakesItsOwnObjectsScaledToUnitSize) {
  struct Case {
    unsigned team;
    std::string prefix;
    float head_y;  // unitized y of the triangle's first vertex (-0.5), lowered for team 0
    float body_y;
  };
  // The first vertex's y is (2 - 3) / 2 = -0.5 after unitizing. For team 0, Head is 0.6 lower and
  // Body 0.3 lower; legs are not moved for either team.
  for (const Case& c : {Case{0, "FA2", -1.1f, -0.8f}, Case{1, "FA", -0.5f, -0.5f}}) {
    SCOPED_TRACE(c.team);
    const auto parts = robot::part_meshes(robot_model(c.prefix, all_parts), c.team);
    ASSERT_TRUE(parts.has_value()) << parts.error().display();
    for (std::size_t i = 0; i < robot::part_count; ++i) {
      const auto& v = (*parts)[i];
      ASSERT_EQ(v.size(), 3u);
      // x 0 becomes (0 - 2) / 2 = -1 and x 4 becomes 1, while z 6 is only divided, giving 3. The
      // texture v of 0 becomes 1 - 0 = 1.
      EXPECT_EQ(v[0].a_v.x, -1.0f);
      EXPECT_EQ(v[1].a_v.x, 1.0f);
      EXPECT_EQ(v[0].a_v.z, 3.0f) << "z scaled, not centred";
      EXPECT_EQ(v[0].a_vt.x, 0.25f);
      EXPECT_EQ(v[0].a_vt.y, 1.0f) << "texture rows flipped";
    }
    EXPECT_FLOAT_EQ((*parts)[std::size_t(Part::Head)][0].a_v.y, c.head_y);
    EXPECT_FLOAT_EQ((*parts)[std::size_t(Part::Body)][0].a_v.y, c.body_y);
    EXPECT_FLOAT_EQ((*parts)[std::size_t(Part::LeftLeg)][0].a_v.y, -0.5f);
  }
  EXPECT_EQ(robot::object_name(Part::RightHand, 0), "FA2HandR");
  EXPECT_EQ(robot::object_name(Part::Body, 1), "FABody");
}

TEST(RobotParts, UnusableModelsAreClearErrors) {
  struct Case {
    std::string name;
    std::string text;
    unsigned team;
    std::string error;
  };
  // The five parts take vertices 1 to 15, so the extra body's face uses 16 to 18. Those three
  // vertices share x and y, so the part cannot be unitized.
  std::string flat = robot_model("FA", {"LegL", "LegR", "HandL", "HandR", "Head"});
  flat += "o FABody\nv 1 1 0\nv 1 1 1\nv 1 1 2\nvt 0 0\nvn 0 1 0\nf 16/1/1 17/1/1 18/1/1\n";
  const std::vector<Case> cases = {
      {"team 1 file with team 0 objects only", robot_model("FA2", all_parts), 1,
       "Robot model is incomplete: no object \"FALegL\""},
      {"a part missing", robot_model("FA2", {"LegL", "LegR", "HandL", "HandR", "Body"}), 0,
       "Robot model is incomplete: no object \"FA2Head\""},
      {"a part that is one point", flat, 1, "Cannot scale robot part \"FABody\": Cannot unitize model"},
      {"malformed text", "v 1 2\n", 0, "Malformed OBJ model: line 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parts = robot::part_meshes(c.text, c.team);
    ASSERT_FALSE(parts.has_value());
    // Only the start of the message is fixed; whatever follows may vary.
    EXPECT_TRUE(parts.error().display().starts_with(c.error)) << parts.error().display();
  }
}

// Only z varies in both unitize failures, and z is scaled but not centred, so the centre and half
// extent come from x and y alone.
TEST(UnitModel, BallNormalsPointOutwardsAndPackNormalsComeFromTheFile) {
  // Two objects united: x -2..2, y -1..3: centre (0, 1), half extent 2.
  const std::string text =
      "v -2 -1 0\nv 2 -1 0\nv 0 3 0\nv 0 1 4\nvt 0 0.25\nvn 0 0 1\n"
      "o A\nf 1/1/1 2/1/1 3/1/1\no B\nf 1/1/1 2/1/1 4/1/1\n";
  const auto ball = unit_model(text, Normals::Sphere, "ball");
  ASSERT_TRUE(ball.has_value()) << ball.error().display();
  ASSERT_EQ(ball->size(), 6u);
  // The first vertex (-2, -1, 0) becomes ((-2 - 0) / 2, (-1 - 1) / 2, 0). The ball's normal is
  // that point's direction, (-1, -1, 0) / √2.
  EXPECT_EQ((*ball)[0].a_v, (geom::Vec3<float>{-1.0f, -1.0f, 0.0f}));
  // The last face's third vertex is v 4 = (0, 1, 4), which becomes (0, 0, 2), with normal (0, 0,
  // 1).
  EXPECT_EQ((*ball)[5].a_v, (geom::Vec3<float>{0.0f, 0.0f, 2.0f}));
  const float r = 1.0f / std::sqrt(2.0f);
  EXPECT_NEAR((*ball)[0].a_vn.x, -r, 1e-6);
  EXPECT_NEAR((*ball)[0].a_vn.y, -r, 1e-6);
  EXPECT_EQ((*ball)[5].a_vn, (geom::Vec3<float>{0.0f, 0.0f, 1.0f}));
  // The texture v of 0.25 flipped is 0.75.
  EXPECT_EQ((*ball)[0].a_vt.y, 0.75f);

  const auto pack = unit_model(text, Normals::FromFile, "nitro pack");
  ASSERT_TRUE(pack.has_value());
  // With FromFile the normal is the file's vn (0, 0, 1), not the direction from the centre.
  EXPECT_EQ((*pack)[0].a_vn, (geom::Vec3<float>{0.0f, 0.0f, 1.0f}));

  struct Case {
    std::string name;
    std::string text;
    std::string error;
  };
  const std::vector<Case> bad = {
      {"no faces", "v 1 2 3\n", "Cannot read the ball model: it has no faces"},
      {"all on one vertical line", "v 0 0 0\nv 0 0 1\nv 0 0 2\nvt 0 0\nvn 0 1 0\nf 1/1/1 2/1/1 3/1/1\n",
       "Cannot scale the ball model: Cannot unitize model"},
      {"malformed", "f 1/1/1 2/1/1 3/1/1\n", "Cannot read the ball model: Malformed OBJ model"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.name);
    const auto got = unit_model(c.text, Normals::Sphere, "ball");
    ASSERT_FALSE(got.has_value());
    EXPECT_TRUE(got.error().display().starts_with(c.error)) << got.error().display();
  }
}

TEST(UnitModel, PlacementMatrices) {
  struct Case {
    std::string name;
    geom::Quat<float> q;
    geom::Vec3<float> column0;
  };
  // The quaternion is written (x, y, z, w), and column 0 is where the x axis goes. The matrix
  // scales by the squared length, so a length of 2 gives 4.
  const std::vector<Case> cases = {
      {"identity", {0, 0, 0, 1}, {1, 0, 0}},
      {"half a turn about y", {0, 1, 0, 0}, {-1, 0, 0}},
      {"a quarter turn about z", {0, 0, std::sqrt(0.5f), std::sqrt(0.5f)}, {0, 1, 0}},
      {"length 2 scales by 4", {0, 0, 0, 2}, {4, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto m = ball_model_matrix(c.q);
    // m is column-major, so m[0..2] is column 0 and m[8] is the x of column 2.
    EXPECT_NEAR(m.m[0], c.column0.x, 1e-6);
    EXPECT_NEAR(m.m[1], c.column0.y, 1e-6);
    EXPECT_NEAR(m.m[2], c.column0.z, 1e-6);
    EXPECT_EQ(m.m[15], 1.0f);
  }
  EXPECT_EQ(ball_model_matrix({0, 0, 0, 1}), geom::Mat4<float>::identity());
  // Packs turn 0.5 rad per second: after 60 ticks at 60 per second, column 0 is (cos 0.5, 0, -sin 0.5).
  const auto p = pack_model_matrix(60.0f / 60.0f * 0.5f);
  EXPECT_NEAR(p.m[0], std::cos(0.5f), 1e-7);
  EXPECT_NEAR(p.m[2], -std::sin(0.5f), 1e-7);
  EXPECT_NEAR(p.m[8], std::sin(0.5f), 1e-7);
  EXPECT_EQ(pack_model_matrix(0.0f), geom::Mat4<float>::identity());
}

}  // namespace
