/*
 * Stands in for a real renderer in the viewer's tests. Each update and draw bumps a public
 * counter. Draw also copies the frame's tick, camera mode, camera and outside wall opacity into
 * public fields, so a test can read back what the last frame carried without GL.
 */
#pragma once
// A renderer that only counts what the viewer asks of it.
#include "abstract_renderer/renderer.hpp"

namespace rovanta_abstract_renderer::testing_support {

class FakeRenderer final : public Renderer {
 public:
  // The font defaults to null, and default_font hands back exactly what was given here.
  explicit FakeRenderer(std::string name, std::shared_ptr<vistrel::font::Font> font = nullptr)
      : name_(std::move(name)), font_(std::move(font)) {}
  void update(double) override { ++updates; }
  void draw(rastel::Framebuffer&, const FrameInput& frame) override {
    ++draws;
    last_tick = frame.view.current_tick;
    last_mode = frame.camera_mode;
    last_camera = frame.camera;
    last_opacity = frame.outside_wall_opacity;
  }
  std::string name() const override { return name_; }
  std::shared_ptr<vistrel::font::Font> default_font() const override { return font_; }

  int updates = 0;
  int draws = 0;
  std::uint64_t last_tick = 0;
  CameraMode last_mode;
  camera::Camera last_camera;
  double last_opacity = 0;

 private:
  std::string name_;
  std::shared_ptr<vistrel::font::Font> font_;
};

}  // namespace rovanta_abstract_renderer::testing_support
