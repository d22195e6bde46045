// The viewer in a real window on the X display (Xvfb in CI), built the way the
// applications build it: the frame shows the arena preview under the UI bar.
// Skipped without a display. Set ROVANTA_VIEWER_SCREENSHOT to a PNG path to
// keep the frame.
#include "support/arena_preview_renderer.hpp"
#include "abstract_renderer/renderer_app.hpp"
#include "support/views.hpp"

#include "rastel/draw/draw.hpp"
#include "vistrel/context.hpp"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <vector>

namespace rovanta_abstract_renderer {
namespace {

TEST(ViewerWindow, DrawsTheArenaUnderTheBar) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  auto context = vistrel::context::Context::create({.title = "rovanta-viewer-test", .vsync = false});
  const auto rules = testing_support::rules();
  const auto image = [&](color::Color<float> c) {
    return rastel::Texture2d::new_with(context->rastel_context(), {32, 32}, [c](geom::Vec2<std::uint64_t> p) {
      const bool ring = (p.x - 16) * (p.x - 16) + (p.y - 16) * (p.y - 16) < 200;
      return ring ? c : color::Color<float>{0, 0, 0, 0};
    });
  };
  std::vector<std::unique_ptr<Renderer>> renderers;
  renderers.push_back(std::make_unique<ArenaPreviewRenderer>(context, rules));
  auto first = testing_support::view(0);
  first.robots = {testing_support::robot(1, {-5, 1, -20}), testing_support::robot(3, {5, 1, 20})};
  RendererApp::Options options;
  options.engine = EngineServices::of(context);
  options.ui_assets = ui::Assets{image({1, 1, 1, 1}), image({1, 1, 1, 1}), image({0, 1, 0, 1}), image({1, 1, 0, 1}),
                                 image({1, 1, 1, 1})};
  options.rules = rules;
  options.names = {"a", "b"};
  options.renderers = std::move(renderers);
  options.camera_mode = CameraMode{camera_mode::Auto{}};
  options.no_countdown = true;
  RendererApp app(std::move(options), first);
  app.add_view({first, {}});
  rastel::framebuffer::ColorData frame;
  for (int i = 0; i < 5; ++i) {
    app.update(1.0 / 60.0);
    auto framebuffer = rastel::Framebuffer::window(context->rastel_context());
    app.draw(framebuffer);
    frame = framebuffer.read_color();
    context->window().swap_buffers();
  }
  ASSERT_GT(frame.width, 100u);
  const auto bar = frame.get_pixel(frame.width / 2, 4);
  EXPECT_LT(bar.r + bar.g + bar.b, 0.7f);  // the bar darkens the picture
  const auto centre = frame.get_pixel(frame.width / 2, frame.height / 2);
  EXPECT_GT(centre.r + centre.g + centre.b, 0.3f);  // the lit floor
  if (const char* path = std::getenv("ROVANTA_VIEWER_SCREENSHOT")) {
    // Rows from the top for the image file.
    const std::size_t row = frame.width * 4;
    std::vector<std::uint8_t> flipped(frame.bytes.size());
    for (std::size_t y = 0; y < frame.height; ++y)
      std::copy_n(frame.bytes.begin() + (frame.height - 1 - y) * row, row, flipped.begin() + y * row);
    stbi_write_png(path, int(frame.width), int(frame.height), 4, flipped.data(), int(row));
  }
}

}  // namespace
}  // namespace rovanta_abstract_renderer
