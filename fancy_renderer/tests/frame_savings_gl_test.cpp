// The frame's savings (specialised arena and scenery programs, the dynamic
// shadow map cleared only where casters wrote, the arena's floor drawn before
// the scenery) draw exactly the frames the
// general way draws, while the bodies move, jump across the map and leave it.
#include "fancy_renderer/fancy_renderer.hpp"
#include "gl_fixture.hpp"
#include "static_assets.hpp"

#include "prelude_testing/wait_until.hpp"
#include "vistrel/asset/file_system_asset_manager.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using fancy_test::gl;
using namespace rovanta_fancy_renderer;
using rovanta_model::render_view::Game;

rovanta_model::render_view::Robot robot(std::uint64_t id, std::uint64_t player, geom::Vec3<double> at) {
  rovanta_model::render_view::Robot r;
  r.id = id;
  r.player_index = player;
  r.position = at;
  r.velocity = {0, 0, 5};
  r.radius = 1;
  r.nitro = 50;
  // In the air: the pose keeps its tumble from frame to frame.
  if (at.y <= 1.0) r.last_touch = geom::Vec3<double>{0, 1, 0};
  return r;
}

// Step k of a match whose bodies cross the field; at step 3 one robot jumps
// to the far corner and the ball leaves the map's height range.
Game step(std::uint64_t k) {
  const double d = static_cast<double>(k);
  Game v;
  v.current_tick = 300 + k;
  v.ticks_per_second = 60;
  v.scores = {0, 1};
  v.robots = {robot(1, 0, {-8 + 3 * d, 1, -20 + 4 * d}), robot(2, 1, {6, 5 + d, 12 - 5 * d})};
  if (k >= 3) v.robots.push_back(robot(3, 0, {25, 1, 35}));
  if (k < 3) v.robots.push_back(robot(3, 0, {-25, 1, -35}));
  v.ball.radius = 2;
  v.ball.position = {2 * d, k == 4 ? 120.0 : 4 + d, 2};
  rovanta_model::render_view::NitroPack pack;
  pack.position = {-20, 1, 30};
  pack.radius = 0.5;
  if (k % 2 == 1) pack.respawn_ticks = 100;
  v.nitro_packs = {pack};
  return v;
}

TEST(FrameSavings, DrawTheSameFramesAsTheGeneralWayWhileBodiesMove) {
  auto shaders = fancy_test::shader_lib();
  auto assets = fancy_test::static_assets();
  ASSERT_TRUE(assets.has_value());
  const auto rules = fancy_test::built_in_arena_rules();
  FancyRenderer renderer(EngineServices{.gl = gl(), .shaders = &shaders}, rules, std::move(*assets),
                         arena::ArenaTexturesProperties::defaults(), rovanta_abstract_renderer::ui::texts::english);

  struct Eye {
    geom::Vec3<float> position;
    geom::Vec3<float> target;
  };
  // The savings draw the floor's parts before the scenery: they must lead
  // the parts, or that order is never tried here.
  EXPECT_EQ(renderer.arena().opaque_lead(), 3u);
  // Above the arena; low behind a robot, where the camera's ground point
  // (the dynamic map's centre) lies among the bodies; and out over the land,
  // where a stand hides part of the arena and its floor.
  for (const Eye& eye : {Eye{{-40, 40, 0}, {0, 0, 0}}, Eye{{-6, 4, -30}, {2, 3, 0}}, Eye{{-90, 35, -60}, {0, 0, 0}}}) {
    rovanta_abstract_renderer::camera::Camera camera;
    camera.aspect = 16.0f / 9.0f;
    camera.position = eye.position;
    camera.look_at(eye.target);
    fancy_test::Target picture(640, 360);
    auto frame = [&](std::uint64_t k) {
      rastel::draw::clear(picture.fb(), color::Color<float>{0, 0, 0, 1}, 1.0f);
      renderer.draw(picture.fb(), {step(k), {}, rovanta_abstract_renderer::camera_mode::Auto{}, {"a", "b"}, camera, 0.5});
      return picture.read();
    };
    for (std::uint64_t k = 0; k < 6; ++k) {
      SCOPED_TRACE(testing::Message() << "eye " << eye.position.x << " " << eye.position.y << ", step " << k);
      const auto saved = frame(k);
      // The same view again, paused: drawn the general way.
      renderer.set_frame_savings(false);
      const auto general = frame(k);
      renderer.set_frame_savings(true);
      std::size_t differing = 0;
      for (std::size_t i = 0; i < saved.bytes.size(); ++i) differing += saved.bytes[i] != general.bytes[i];
      EXPECT_EQ(differing, 0u);
    }
  }
}

}  // namespace
