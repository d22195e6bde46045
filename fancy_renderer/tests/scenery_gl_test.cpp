// Sky, goal banner and a whole frame of the 3D view on real pixels.
#include "fancy_renderer/fancy_renderer.hpp"
#include "fancy_renderer/fonts.hpp"
#include "fancy_renderer/goal_shield.hpp"
#include "fancy_renderer/skybox.hpp"
#include "gl_fixture.hpp"
#include "static_assets.hpp"

#include "prelude_testing/wait_until.hpp"
#include "vistrel/asset/file_system_asset_manager.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using fancy_test::gl;
using namespace rovanta_fancy_renderer;

// Each cell of the 4 x 3 sky grid gets its own colour: red is column / 4 + 0.1 and green is row /
// 3 + 0.1, so column 2, row 1 gives (0.6, 0.433, 0.5, 1). No two cells share a colour, so one
// pixel names its cell. Blue stays 0.5, which keeps every cell away from the magenta clear colour.
color::Color<float> cell_colour(std::uint64_t column, std::uint64_t row) {
  return {column / 4.0f + 0.1f, row / 3.0f + 0.1f, 0.5f, 1.0f};
}

TEST(SkyPixels, EachDirectionShowsItsCellAndMovingTheEyeChangesNothing) {
  auto shaders = fancy_test::shader_lib();
  // The texture is 4 by 3 pixels, one pixel per cell, and each is filled by cell_colour at its own
  // coordinate.
  skybox::Skybox sky({.gl = gl(), .shaders = &shaders}, {rastel::Texture2d::new_with(gl(), {4, 3}, [](geom::Vec2<std::uint64_t> p) {
                        return cell_colour(p.x, p.y);
                      })});
  struct Case {
    std::string name;
    geom::Vec3<float> direction;
    std::optional<std::pair<int, int>> cell;
  };
  // The vertical looks carry a z of 0.001, so they are not exactly vertical. Looking down expects
  // no cell at all: the magenta clear colour must still show, because the sky draws nothing there.
  const std::vector<Case> cases = {{"+z", {0, 0, 1}, std::pair{1, 0}}, {"-z", {0, 0, -1}, std::pair{1, 2}},
                                   {"+x", {1, 0, 0}, std::pair{2, 1}}, {"-x", {-1, 0, 0}, std::pair{0, 1}},
                                   {"up", {0, 1, 0.001f}, std::pair{1, 1}}, {"down: no floor", {0, -1, 0.001f}, std::nullopt}};
  for (const auto& c : cases) {
    // The same direction is checked from the origin and from a distant eye. Both must give the
    // same pixel, so the sky follows the view direction and ignores the eye position.
    for (geom::Vec3<float> eye : {geom::Vec3<float>{0, 0, 0}, geom::Vec3<float>{300, -50, 70}}) {
      SCOPED_TRACE(c.name);
      fancy_test::Target picture(16, 16, {1, 0, 1, 1});
      rovanta_abstract_renderer::camera::Camera camera;
      camera.position = eye;
      camera.look_at(eye + c.direction);
      sky.draw(picture.fb(), rovanta_fancy_renderer::camera_uniforms(camera));
      // The centre pixel of the 16 x 16 target lies along the camera's look direction.
      const auto got = picture.read().get_pixel(8, 8);
      const auto expected = c.cell ? cell_colour(c.cell->first, c.cell->second) : color::Color<float>{1, 0, 1, 1};
      // A tolerance of 4/255 allows for a few 8-bit steps of rounding in the read-back.
      EXPECT_TRUE(fancy_test::near(got, expected, 4.0f / 255.0f)) << got.r << " " << got.g << " " << got.b;
    }
  }
}

TEST(BannerPixels, GoalTextIsDrawnInBothLanguages) {
  auto shaders = fancy_test::shader_lib();
  const auto data = fonts::names();
  auto font = vistrel::font::Font::create_with(gl(), shaders, std::vector<std::uint8_t>(data.begin(), data.end()));
  ASSERT_TRUE(font.has_value());
  for (const char* locale : {"ru", "en"}) {
    SCOPED_TRACE(locale);
    // The banner is built once per locale with that locale's goal text, so both alphabets are
    // drawn by the same font.
    goal_shield::GoalShield shield({.gl = gl(), .shaders = &shaders}, {60, 20, 80, 3, 7, 13, 3, 30, 10, 10, 1}, *font,
                                   rovanta_abstract_renderer::ui::texts::for_locale(locale).goal);
    // The banner texture is wrapped in a framebuffer only so that its pixels can be read back.
    const auto pixels = rastel::Framebuffer::new_color(gl(), shield.banner()).read_color();
    // Pixels above 0.9 alpha count as glyph ink, because the ellipse behind the text is only
    // half-transparent. The corner pixel must be fully transparent, since it lies outside the
    // ellipse.
    int ink = 0;
    for (std::size_t y = 0; y < pixels.height; ++y) {
      for (std::size_t x = 0; x < pixels.width; ++x) ink += pixels.get_pixel(x, y).a > 0.9f;
    }
    EXPECT_GT(ink, 800) << ink;  // the glyphs, opaque over the half-transparent ellipse
    EXPECT_NEAR(pixels.get_pixel(0, 0).a, 0.0f, 1e-6f);
  }
}

TEST(FramePixels, TheFrameCoversThePicture) {
  auto shaders = fancy_test::shader_lib();
  auto assets = fancy_test::static_assets();
  ASSERT_TRUE(assets.has_value());
  const auto rules = fancy_test::built_in_arena_rules();
  auto renderer = std::make_unique<FancyRenderer>(EngineServices{.gl = gl(), .shaders = &shaders}, rules, std::move(*assets),
                                                  arena::ArenaTexturesProperties::defaults(),
                                                  rovanta_abstract_renderer::ui::texts::russian);
  // The renderer's name comes from the Russian texts passed in above.
  EXPECT_EQ(renderer->name(), "полноценная");

  rovanta_model::render_view::Game view;
  view.ticks_per_second = 60;
  view.current_tick = 10;
  view.scores = {0, 0};
  view.ball.radius = 2;
  view.ball.position = {0, 2, 0};
  rovanta_abstract_renderer::camera::Camera camera;
  camera.aspect = 2.0f;
  camera.position = {-40, 40, 0};
  camera.look_at({0, 0, 0});
  fancy_test::Target picture(128, 64, {1, 0, 1, 1});
  // The same frame input is drawn twice, and the pixels are counted only after the second draw.
  renderer->draw(picture.fb(), {view, {}, rovanta_abstract_renderer::camera_mode::Auto{}, {"a", "b"}, camera, 0.5});
  renderer->draw(picture.fb(), {view, {}, rovanta_abstract_renderer::camera_mode::Auto{}, {"a", "b"}, camera, 0.5});
  const auto pixels = picture.read();
  // Only pixels exactly equal to the magenta clear colour are counted. A single one fails the
  // test.
  int clear = 0;
  for (std::size_t y = 0; y < pixels.height; ++y) {
    for (std::size_t x = 0; x < pixels.width; ++x) clear += pixels.get_pixel(x, y) == color::Color<float>{1, 0, 1, 1};
  }
  EXPECT_EQ(clear, 0);  // sky, scenery and arena leave nothing of the clear colour
}

}  // namespace
