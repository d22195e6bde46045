// Real pixels through Mesa's software renderer: the score board's images and
// texts where the plan puts them, and the effect quads (rings, glows, flames,
// bursts) where their shaders put them.
#include "fancy_renderer/hits/hits.hpp"
#include "fancy_renderer/light_particle.hpp"
#include "fancy_renderer/particles.hpp"
#include "fancy_renderer/ui/ui.hpp"
#include "fancy_renderer/under_circle.hpp"

#include "gl_fixture.hpp"
#include "vistrel/font/default_font.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace rovanta_fancy_renderer;
using color::Color;
namespace camera_mode = rovanta_abstract_renderer::camera_mode;

using fancy_test::gl;
using fancy_test::Target;

using fancy_test::black;
using fancy_test::blue;
using fancy_test::grey;
using fancy_test::red;
using fancy_test::solid;
using fancy_test::white;
using fancy_test::yellow;

void expect_color(const rastel::framebuffer::ColorData& pixels, std::size_t x, std::size_t y, Color<float> want,
                  const std::string& what) {
  const Color<float> got = pixels.get_pixel(x, y);
  EXPECT_NEAR(got.r, want.r, 0.02f) << what << " at " << x << "," << y;
  EXPECT_NEAR(got.g, want.g, 0.02f) << what << " at " << x << "," << y;
  EXPECT_NEAR(got.b, want.b, 0.02f) << what << " at " << x << "," << y;
}

ui::UI score_board(vistrel::shader_lib::ShaderLib& shaders, std::string locale) {
  ui::Assets assets{solid(red, 200, 40),   solid(grey, 120, 30),  solid(grey, 100, 10), solid(yellow, 100, 10),
                    solid(white, 160, 60), solid(white, 160, 60), solid(white, 20, 20), solid(blue, 20, 20),
                    solid(blue, 30, 30),   solid(blue, 30, 30),   solid(blue, 30, 30)};
  const auto data = vistrel::font::default_font_data();
  auto font = std::make_shared<vistrel::font::Font>(
      vistrel::font::Font::create_with(gl(), shaders, std::vector<std::uint8_t>(data.begin(), data.end())).value());
  return ui::UI({.gl = gl(), .shaders = &shaders}, std::move(assets), {font, font, font, font},
                rovanta_abstract_renderer::ui::texts::for_locale(locale));
}

TEST(ScoreBoardPixels, ImagesAndTextsLandWhereThePlanPutsThem) {
  vistrel::shader_lib::ShaderLib shaders(gl());
  ui::UI board = score_board(shaders, "en");
  rovanta_model::client_view::Rules rules;
  rules.max_tick_count = 18000;
  rovanta_model::render_view::Game view;
  view.ticks_per_second = 60;
  view.scores = {1, 2};
  rovanta_model::render_view::Robot robot;
  robot.id = 3;
  robot.nitro = 25.0;
  view.robots = {robot};
  view.reset_ticks = -78;  // countdown, digit 2 upright and opaque

  Target target(400, 300);
  board.draw(target.fb(), rules, view, camera_mode::Follow{3}, {"A", "B"});
  const auto pixels = target.fb().read_color();
  expect_color(pixels, 110, 295, red, "board background at the top centre");
  expect_color(pixels, 200, 235, black, "below the board");
  expect_color(pixels, 200, 150, blue, "countdown digit in the middle");
  expect_color(pixels, 160, 89, yellow, "gauge filled over its first quarter");
  expect_color(pixels, 200, 89, grey, "gauge empty beyond");
  expect_color(pixels, 200, 70, grey, "gauge frame");
  // Player 0's score "1" stands on y = 242 at x = 140, in green: its top reaches above the
  // badge (y 240..260) onto the red board.
  int green_ink = 0;
  for (std::size_t y = 261; y < 275; ++y) {
    for (std::size_t x = 130; x < 150; ++x) {
      const auto c = pixels.get_pixel(x, y);
      green_ink += c.g > 0.5f && c.g > c.r;
    }
  }
  EXPECT_GT(green_ink, 5);
}

TEST(ScoreBoardPixels, BadgesTurnWithRunningTimeAndGoalBannerSlidesIn) {
  vistrel::shader_lib::ShaderLib shaders(gl());
  ui::UI board = score_board(shaders, "en");
  rovanta_model::client_view::Rules rules;
  rovanta_model::render_view::Game view;
  view.ticks_per_second = 60;
  view.scores = {1, 1};  // narrow digits, clear of the points looked at
  view.reset_ticks = 111;  // banner half way up, half faded
  view.ball.position.z = 1.0;

  Target still(400, 300), turned(400, 300);
  board.draw(still.fb(), rules, view, camera_mode::Free{}, {"A", "B"});
  board.update(std::numbers::pi / 2.0);  // the badges turn 45 degrees
  board.draw(turned.fb(), rules, view, camera_mode::Free{}, {"A", "B"});
  const auto a = still.fb().read_color(), b = turned.fb().read_color();
  // The orange badge (blue here), 20 pixels square, is centred at (260, 250): its corner
  // region at (269, 258) is covered only while upright, the turned diamond's tip reaches (247, 250).
  EXPECT_GT(a.get_pixel(269, 258).b, 0.9f);
  EXPECT_LT(b.get_pixel(269, 258).b, 0.1f);
  EXPECT_GT(b.get_pixel(247, 250).b, 0.9f);
  EXPECT_LT(a.get_pixel(247, 250).b, 0.1f);
  // The banner (white, alpha 0.5) is centred at a quarter of the height.
  EXPECT_NEAR(a.get_pixel(130, 75).r, 0.5f, 0.02f);
  EXPECT_NEAR(a.get_pixel(130, 150).r, 0.0f, 0.02f);
}

// A camera above the origin looking straight down: world x to the right, world -z up the screen.
rovanta_abstract_renderer::camera::Camera looking_down(float height) {
  rovanta_abstract_renderer::camera::Camera camera;
  camera.position = {0.0f, height, 0.0f};
  camera.rotation = 0.0f;
  camera.attack_angle = std::numbers::pi_v<float> / 2.0f;
  camera.aspect = 1.0f;
  return camera;
}

TEST(EffectPixels, RingLiesOnTheFloorAndGlowFadesFromItsCentre) {
  vistrel::shader_lib::ShaderLib shaders(gl());
  under_circle::UnderCircle rings({.gl = gl(), .shaders = &shaders});
  light_particle::LightParticle glow({.gl = gl(), .shaders = &shaders});
  const auto camera = rovanta_fancy_renderer::camera_uniforms(looking_down(10.0f));

  // A body high in the air still gets its ring at height 0.1: 9.9 below the camera,
  // where a world unit is 200 / (2 * 9.9 * tan 30 degrees) = 17.5 pixels.
  Target ring(200, 200);
  rings.draw(ring.fb(), {0.0f, 5.0f, 0.0f}, 2.0f, white, camera);
  const auto r = ring.fb().read_color();
  expect_color(r, 100, 100, black, "inside half the size: nothing");
  expect_color(r, 126, 100, {0.1f, 0.1f, 0.1f, 1}, "ring at 1.5 units, alpha 0.1");
  expect_color(r, 100, 74, {0.1f, 0.1f, 0.1f, 1}, "ring at 1.5 units towards -z");
  expect_color(r, 145, 100, black, "beyond the size");

  Target light(200, 200);
  glow.draw(light.fb(), {0.0f, 0.0f, 0.0f}, 2.0f, blue, camera);
  const auto g = light.fb().read_color();
  EXPECT_GT(g.get_pixel(100, 100).b, 0.95f);
  EXPECT_NEAR(g.get_pixel(117, 100).b, 0.5f, 0.05f);  // half way out (1 unit at 17.3 pixels)
  expect_color(g, 140, 100, black, "beyond the inscribed circle");
}

TEST(EffectPixels, FlameAndBurstSquaresAtTheirPositionsInTheirColours) {
  vistrel::shader_lib::ShaderLib shaders(gl());
  particles::Particles flames({.gl = gl(), .shaders = &shaders});
  hits::Hits bursts({.gl = gl(), .shaders = &shaders});
  const auto camera = rovanta_fancy_renderer::camera_uniforms(looking_down(2.0f));

  Target flame(200, 200);
  flames.spawn({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0);
  flames.draw(flame.fb(), camera);
  expect_color(flame.fb().read_color(), 100, 100, {0.0f, 0.6f, 0.6f, 1}, "a new flame of player 0 is cyan");
  flames.update(0.3);
  EXPECT_TRUE(flames.instances().empty());

  Target burst(200, 200);
  rovanta_model::render_view::Hit hit;
  hit.player_index = 1;
  hit.life = 0.3;
  const std::vector<rovanta_model::render_view::Hit> hits = {hit};
  bursts.update(hits);
  ASSERT_EQ(bursts.instances().size(), hits::burst_size);
  bursts.draw(burst.fb(), camera);
  const auto b = burst.fb().read_color();
  // Thirty squares on the contact point, player 1's red at alpha 0.6, over one another.
  EXPECT_GT(b.get_pixel(100, 100).r, 0.95f);
  EXPECT_LT(b.get_pixel(100, 100).g, 0.25f);
  expect_color(b, 150, 100, black, "a fresh burst has not spread");
  bursts.update({});
  EXPECT_TRUE(bursts.instances().empty());
}

}  // namespace
