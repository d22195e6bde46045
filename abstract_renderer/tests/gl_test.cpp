// Real pixels through Mesa's software renderer on a headless EGL context: the
// 2D drawing context, the UI bar and the viewer's frame.
#include "support/arena_preview_renderer.hpp"
#include "abstract_renderer/camera/placement.hpp"
#include "abstract_renderer/draw_2d/draw_2d.hpp"
#include "abstract_renderer/renderer_app.hpp"
#include "abstract_renderer/ui/gl_painter.hpp"
#include "abstract_renderer/ui/ui.hpp"
#include "support/fake_host.hpp"
#include "support/fake_renderer.hpp"
#include "support/views.hpp"

#include "rastel/draw/draw.hpp"
#include "rastel_egl_test_context/egl_context.hpp"
#include "vistrel/font/default_font.hpp"
#include "vistrel/font/font.hpp"
#include "vistrel/shader_lib/shader_lib.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace rovanta_abstract_renderer {
namespace {

using color::Color;
using geom::Vec2;
using testing_support::FakeHost;
using testing_support::FakeRenderer;

// Every test draws through the one shared headless context.
const rastel::SharedContext& gl() { return rastel_egl_test_context::shared().rastel_context(); }
const vistrel::shader_lib::ShaderLib& shaders() {
  // Built on the first call and kept for the rest of the run, so all tests share one shader
  // library.
  static vistrel::shader_lib::ShaderLib lib(gl());
  return lib;
}

// A colour texture wrapped in a framebuffer and cleared to the background at construction. at
// reads the framebuffer back on each call, so it sees everything drawn so far.
class Target {
 public:
  Target(std::uint64_t w, std::uint64_t h, Color<float> background)
      : texture_(rastel::Texture2d::new_uninitialized(gl(), {w, h})),
        framebuffer_(rastel::Framebuffer::new_color(gl(), texture_)) {
    rastel::draw::clear(framebuffer_, background, std::nullopt);
  }
  rastel::Framebuffer& fb() { return framebuffer_; }
  Color<float> at(std::size_t x, std::size_t y) const { return framebuffer_.read_color().get_pixel(x, y); }

 private:
  rastel::Texture2d texture_;
  rastel::Framebuffer framebuffer_;
};

void expect_color(Color<float> actual, Color<float> expected, const char* where) {
  // About 2.5 steps of an 8-bit channel, enough to absorb rounding in blending and readback.
  constexpr float tolerance = 2.5f / 255.0f;
  EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
  EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
  EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
  EXPECT_NEAR(actual.a, expected.a, tolerance) << where;
}

// A 4x4 texture of one colour, so a sampled image is recognisable by its colour alone.
rastel::Texture2d solid(Color<float> c) {
  return rastel::Texture2d::new_with(gl(), {4, 4}, [c](Vec2<std::uint64_t>) { return c; });
}

ui::Assets tiny_assets() {
  // Five distinct colours in the asset order: fullscreen blue, settings green, play yellow, pause
  // red, help magenta, which the UI tests read back.
  return {solid({0, 0, 1, 1}), solid({0, 1, 0, 1}), solid({1, 1, 0, 1}), solid({1, 0, 0, 1}), solid({1, 0, 1, 1})};
}

std::shared_ptr<vistrel::font::Font> font() {
  // A new Font is created from the built-in font data on each call.
  const auto data = vistrel::font::default_font_data();
  return std::make_shared<vistrel::font::Font>(
      vistrel::font::Font::create_with(gl(), shaders(), std::vector<std::uint8_t>(data.begin(), data.end())).value());
}

TEST(ViewerGl, BuiltInProgramsCompileAsGlsl100) {
  // Each built-in program source must compile with the shared library; a failure prints the
  // compiler's message.
  for (std::string_view source : {draw_2d::program_source, ui::timeline::program_source, ui::button::program_source,
                                  arena_preview::program_source}) {
    const auto program = shaders().compile(source);
    EXPECT_TRUE(program.has_value()) << (program ? "" : program.error().display());
  }
}

TEST(Draw2d, ShapesLandOnTheirPixelsBlendedOverWhatIsThere) {
  draw_2d::Context context(gl(), shaders());
  Target target(64, 32, {1, 0, 0, 1});
  // A list that draws nothing.
  context.draw(target.fb(), std::vector<Vec2<float>>{}, {0, 0, 1, 1}, rastel::draw::DrawMode::triangle_fan());
  expect_color(target.at(10, 10), {1, 0, 0, 1}, "empty list");
  // The left half in green at half alpha.
  const std::vector<Vec2<float>> left{{0, 0}, {32, 0}, {32, 32}, {0, 32}};
  context.draw(target.fb(), left, {0, 1, 0, 0.5f}, rastel::draw::DrawMode::triangle_fan());
  // Green at alpha 0.5 over opaque red gives colour 0.5*green + 0.5*red = {0.5, 0.5, 0} and alpha
  // 0.5 + 1*0.5 = 0.75.
  expect_color(target.at(5, 5), {0.5f, 0.5f, 0, 0.75f}, "blended");
  expect_color(target.at(40, 5), {1, 0, 0, 1}, "untouched");
  // A shorter second list leaves no trace of the first.
  const std::vector<draw_2d::Vertex> corner{{{48, 0}, {1, 1, 1, 1}}, {{64, 0}, {1, 1, 1, 1}}, {{64, 16}, {1, 1, 1, 1}}};
  context.draw(target.fb(), corner, {0, 0, 1, 1}, rastel::draw::DrawMode::triangles());
  expect_color(target.at(62, 2), {0, 0, 1, 1}, "second list");
  // Pixel (40, 20) is outside both the new triangle and the earlier left half, so it must still be
  // red.
  expect_color(target.at(40, 20), {1, 0, 0, 1}, "no trace of the first");
  // The whole framebuffer, exactly.
  const std::vector<Vec2<float>> all{{0, 0}, {64, 0}, {64, 32}, {0, 32}};
  context.draw(target.fb(), all, {1, 1, 1, 1}, rastel::draw::DrawMode::triangle_fan());
  expect_color(target.at(0, 0), {1, 1, 1, 1}, "bottom left");
  // Opposite corner pixels show the quad covers the framebuffer edge to edge.
  expect_color(target.at(63, 31), {1, 1, 1, 1}, "top right");
}

TEST(UiGl, BarButtonsAndTimelineAt1280x720) {
  auto host = std::make_shared<FakeHost>();
  ui::UI ui(host, ui::texts::english, {"A", "B"}, Settings{}, ui::UiState{true, 0, ui::Panel::None});
  ui::GlPainter painter(gl(), shaders(), std::make_shared<draw_2d::Context>(gl(), shaders()), tiny_assets());
  Target target(1280, 720, {1, 1, 1, 1});
  painter.begin(target.fb(), nullptr);
  ui.set_time(0.5);
  // Drawn at time 0.5 in a 1280x720 window, the sample points hit the bar, the image buttons at
  // each end and the timeline handle at the middle. The point 300 pixels down stays white.
  ui.draw(painter, {1280, 720});
  // Alpha blends too: 0.8 * 0.8 + 1 * 0.2 in the alpha channel.
  expect_color(target.at(600, 10), {0.2f, 0.2f, 0.2f, 0.84f}, "bar: black at 0.8 over white");
  expect_color(target.at(600, 300), {1, 1, 1, 1}, "picture");
  expect_color(target.at(24, 24), {1, 1, 0, 1}, "play image while paused");
  expect_color(target.at(1256, 24), {0, 0, 1, 1}, "fullscreen image");
  expect_color(target.at(1160, 24), {1, 0, 1, 1}, "help image");
  expect_color(target.at(592, 12), {1, 1, 1, 1}, "timeline handle at the middle");
  expect_color(target.at(300, 24), {1, 1, 1, 1}, "timeline track");
  expect_color(target.at(300, 12), {0.2f, 0.2f, 0.2f, 0.84f}, "beside the track");
}

TEST(RendererAppGl, DrawsNothingButTheClearWithoutViewsThenTheRendererAndTheBar) {
  const auto dir = std::filesystem::temp_directory_path() / ("rovanta_viewer_gl_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto host = std::make_shared<FakeHost>();
  std::vector<std::unique_ptr<Renderer>> renderers;
  auto fake = std::make_unique<FakeRenderer>("Fake", font());
  FakeRenderer* renderer = fake.get();
  renderers.push_back(std::move(fake));
  RendererApp::Options options;
  options.engine = {gl(), &shaders(), font(), std::make_shared<draw_2d::Context>(gl(), shaders()), host, nullptr};
  options.ui_assets = tiny_assets();
  options.rules = testing_support::rules();
  options.names = {"a", "b"};
  options.renderers = std::move(renderers);
  options.no_countdown = true;
  // The camera save goes into a per-process temporary folder that is removed at the end.
  options.save_name = (dir / "save").string();
  RendererApp app(std::move(options), testing_support::view(0));
  Target target(320, 160, {1, 1, 1, 1});
  app.draw(target.fb());
  // With no view the frame is only the black clear, the renderer is not called and the aspect
  // follows the 320x160 target.
  expect_color(target.at(5, 5), {0, 0, 0, 1}, "cleared, no bar");
  EXPECT_EQ(renderer->draws, 0);
  EXPECT_NEAR(app.camera().aspect, 2.0f, 1e-6);

  app.add_view({testing_support::view(0), {}});
  rastel::draw::clear(target.fb(), Color<float>{1, 1, 1, 1}, std::nullopt);
  // After one view is added the renderer draws once and the bar appears with the pause image.
  app.draw(target.fb());
  EXPECT_EQ(renderer->draws, 1);
  expect_color(target.at(24, 24), {1, 0, 0, 1}, "pause image while playing");
  expect_color(target.at(160, 120), {0, 0, 0, 1}, "cleared picture");
  std::filesystem::remove_all(dir);
}

TEST(ArenaPreviewGl, ShowsTheArenaFromTheDefaultCamera) {
  auto rules = testing_support::rules();
  ArenaPreviewRenderer preview(gl(), shaders(), font(), rules);
  auto texture = rastel::Texture2d::new_uninitialized(gl(), {160, 90});
  // A depth renderbuffer lets the preview depth-test; it is cleared to 1 along with the colour.
  rastel::Renderbuffer depth = rastel::Renderbuffer::new_depth(gl(), {160, 90});
  rastel::Framebuffer fb(gl(), &texture, &depth);
  rastel::draw::clear(fb, Color<float>{0, 0, 0, 1}, 1.0f);
  auto camera = camera::default_camera(rules.arena);
  // The aspect matches the 160x90 target.
  camera.aspect = 160.0f / 90.0f;
  preview.draw(fb, {testing_support::view(0), {}, camera_mode::Auto{}, {"a", "b"}, camera, 0.5});
  // The camera looks down at the centre of the floor: something lit is there.
  const auto centre = fb.read_color().get_pixel(80, 45);
  // A summed brightness above 0.3 shows lit geometry rather than the black clear.
  EXPECT_GT(centre.r + centre.g + centre.b, 0.3f);
}

}  // namespace
}  // namespace rovanta_abstract_renderer
