// Robots, ball and nitro packs on real pixels: where they land, how they are
// lit, which team a drawer draws, and that they write into a shadow map.
#include "fancy_renderer/ball.hpp"
#include "fancy_renderer/nitro_pack.hpp"
#include "fancy_renderer/robot/robots.hpp"
#include "gl_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace rovanta_fancy_renderer;
using color::Color;
using fancy_test::gl;
using fancy_test::Target;

using fancy_test::red;
using fancy_test::solid;

// A cube from -1 to 1, faces counter-clockwise seen from outside; positions and
// normals numbered from `base`.
std::string cube(const std::string& name, int base_v, int base_n) {
  std::string s = "o " + name + "\n";
  for (int z : {-1, 1}) {
    s += "v -1 -1 " + std::to_string(z) + "\nv 1 -1 " + std::to_string(z) + "\nv 1 1 " + std::to_string(z) +
         "\nv -1 1 " + std::to_string(z) + "\n";
  }
  s += "vn 0 0 1\nvn 0 0 -1\nvn 1 0 0\nvn -1 0 0\nvn 0 1 0\nvn 0 -1 0\n";
  const int faces[6][4] = {{5, 6, 7, 8}, {2, 1, 4, 3}, {6, 2, 3, 7}, {1, 5, 8, 4}, {8, 7, 3, 4}, {1, 2, 6, 5}};
  for (int f = 0; f < 6; ++f) {
    s += "f";
    for (int k : faces[f]) s += " " + std::to_string(base_v + k) + "/1/" + std::to_string(base_n + f + 1);
    s += "\n";
  }
  return s;
}

std::string robot_model(const std::string& prefix) {
  std::string s = "vt 0.5 0.5\n";
  int i = 0;
  for (const char* part : {"LegL", "LegR", "HandL", "HandR", "Head", "Body"}) {
    s += cube(prefix + part, 8 * i, 6 * i);
    ++i;
  }
  return s;
}

// An octahedron of radius 1 whose file normals all point down.
const std::string octahedron =
    "v 1 0 0\nv -1 0 0\nv 0 1 0\nv 0 -1 0\nv 0 0 1\nv 0 0 -1\nvt 0.5 0.5\nvn 0 -1 0\n"
    "f 1/1/1 3/1/1 5/1/1\nf 3/1/1 2/1/1 5/1/1\nf 2/1/1 4/1/1 5/1/1\nf 4/1/1 1/1/1 5/1/1\n"
    "f 3/1/1 1/1/1 6/1/1\nf 2/1/1 3/1/1 6/1/1\nf 4/1/1 2/1/1 6/1/1\nf 1/1/1 4/1/1 6/1/1\n";

// Looking at `target` from `distance` away along `direction`.
rovanta_abstract_renderer::camera::Camera camera_at(geom::Vec3<float> target, geom::Vec3<float> direction,
                                                    float distance) {
  rovanta_abstract_renderer::camera::Camera camera;
  camera.aspect = 1.0f;
  camera.position = target + direction.normalize() * distance;
  camera.look_at(target);
  return camera;
}

rovanta_model::render_view::Robot standing_robot(std::uint64_t id, std::uint64_t player, float x) {
  rovanta_model::render_view::Robot r;
  r.id = id;
  r.player_index = player;
  r.radius = 1.0;
  r.position = {x, 1.0, 0.0};
  r.last_touch = geom::Vec3<double>{0.0, 1.0, 0.0};
  return r;
}

class BodyPixels : public ::testing::Test {
 protected:
  BodyPixels() : shaders_(fancy_test::shader_lib()) {}
  EngineServices gpu() const { return {.gl = gl(), .shaders = &shaders_}; }
  vistrel::shader_lib::ShaderLib shaders_;
};

TEST_F(BodyPixels, RobotOfTheDrawersTeamStandsOnTheFloorAndRecordsItsHands) {
  robot::Robots green(gpu(), {solid(red), robot_model("FA2")}, 0);
  rovanta_model::client_view::Rules rules;
  rules.arena = rovanta_model::client_view::default_arena();
  rovanta_model::render_view::Game view;
  view.ticks_per_second = 60;
  view.ball.position = {0.0, 1.0, 30.0};
  view.ball.radius = 2.0;
  view.robots = {standing_robot(1, 0, 0.0f), standing_robot(2, 1, 3.0f)};

  const auto camera = camera_at({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 6.0f);
  Target target(64, 64);
  green.draw(target.fb(), rules, view, rovanta_fancy_renderer::camera_uniforms(camera), false);
  const auto pixels = target.read();
  // The body's centre at height 1.1 is at the middle of the picture; lit by the ambient
  // term and a little diffuse light, never brighter than the texture.
  const auto body = pixels.get_pixel(32, 33);
  EXPECT_GT(body.r, 0.35f);
  EXPECT_LE(body.r, 1.0f);
  EXPECT_LT(body.g, 0.02f);
  // Team 1's robot at x = 3 (pixel about 60) is not this drawer's.
  EXPECT_LT(pixels.get_pixel(60, 32).r, 0.02f);
  // Nothing below the floor.
  EXPECT_LT(pixels.get_pixel(32, 8).r, 0.02f);

  ASSERT_TRUE(green.hands_pos(1).has_value());
  EXPECT_NEAR(green.hands_pos(1)->first.y, 0.85f, 1e-5f);
  EXPECT_FALSE(green.hands_pos(2).has_value()) << "the other team's robot";
  EXPECT_FALSE(green.hands_pos(99).has_value());
  EXPECT_EQ(green.states().size(), 1u);
}

TEST_F(BodyPixels, RobotsBallAndPacksWriteIntoAShadowMap) {
  robot::Robots orange(gpu(), {solid(red), robot_model("FA")}, 1);
  ball::Ball ball(gpu(), {octahedron, solid(red)});
  nitro_pack::NitroPack pack(gpu(), {octahedron, solid(red)});
  rovanta_model::client_view::Rules rules;
  rules.arena = rovanta_model::client_view::default_arena();
  rovanta_model::render_view::Game view;
  view.ticks_per_second = 60;
  view.robots = {standing_robot(5, 1, 0.0f)};
  const auto camera = rovanta_fancy_renderer::camera_uniforms(camera_at({0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 1.0f}, 10.0f));

  const auto filled = [&](const ShadowMap& map) {
    const auto data = rastel::Framebuffer::new_color(gl(), map.texture()).read_color();
    int count = 0;
    for (std::size_t y = 0; y < data.height; ++y)
      for (std::size_t x = 0; x < data.width; ++x) count += data.get_pixel(x, y).a > 0.0f;
    return count;
  };
  struct Case {
    std::string name;
    std::function<void(rastel::Framebuffer&, const ShadowUniforms&)> draw;
  };
  const std::vector<Case> cases = {
      {"robot", [&](auto& fb, const auto& s) { orange.draw(fb, rules, view, camera, true, s); }},
      {"ball", [&](auto& fb, const auto& s) { ball.draw_shadow(fb, {0.0f, 2.0f, 0.0f}, 2.0f, camera, s); }},
      {"pack", [&](auto& fb, const auto& s) { pack.draw_shadow(fb, {0.0f, 1.0f, 0.0f}, 0.5f, 0.3f, camera, s); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShadowMap map(gl(), 128);
    map.clear();
    EXPECT_EQ(filled(map), 0);
    auto& fb = map.framebuffer();
    c.draw(fb, map.material_uniforms());
    EXPECT_GT(filled(map), 0);
  }
  // A view with only the other team's robots leaves the map (and the states) alone.
  ShadowMap map(gl(), 128);
  map.clear();
  auto& fb = map.framebuffer();
  view.robots = {standing_robot(6, 0, 0.0f)};
  robot::Robots second(gpu(), {solid(red), robot_model("FA")}, 1);
  second.draw(fb, rules, view, camera, true, map.material_uniforms());
  EXPECT_EQ(filled(map), 0);
  EXPECT_TRUE(second.states().empty());
}

TEST_F(BodyPixels, BallLightsAsASphereWhateverItsFileNormalsWhilePacksUseThem) {
  ball::Ball ball(gpu(), {octahedron, solid(red)});
  nitro_pack::NitroPack pack(gpu(), {octahedron, solid(red)});
  // Seen from where the light comes from, a sphere's middle is fully lit; the
  // pack's file normals (all down) leave it at the ambient 0.4.
  const auto camera = rovanta_fancy_renderer::camera_uniforms(camera_at({0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, -2.0f}, 8.0f));
  Target lit(64, 64), ambient(64, 64);
  ball.draw(lit.fb(), {0.0f, 1.0f, 0.0f}, 1.5f, {0.0f, 0.0f, 0.0f, 1.0f}, camera);
  pack.draw(ambient.fb(), {0.0f, 1.0f, 0.0f}, 1.5f, 0.0f, camera);
  EXPECT_GT(lit.read().get_pixel(32, 32).r, 0.7f);  // interpolated normals shorten mid-face
  EXPECT_NEAR(ambient.read().get_pixel(32, 32).r, 0.4f, 0.02f);
  EXPECT_LT(lit.read().get_pixel(2, 2).r, 0.02f);
}

}  // namespace
