#pragma once
// The schematic view without a window, for pixel tests, the frame benchmark
// and the frame snapshot: Mesa's software renderer on the shared headless EGL
// context, the embedded default font and the viewer's own 2D drawing, drawing
// into an offscreen target with a depth buffer.
#include "schematic_renderer/schematic_renderer.hpp"

#include "rastel/framebuffer/framebuffer.hpp"
#include "rastel/framebuffer/renderbuffer.hpp"
#include "rastel/texture/texture2d.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace schematic_headless {

class Headless {
 public:
  // The shared EGL context; stops the program when none can be made.
  Headless();

  rovanta_abstract_renderer::EngineServices services();
  // The texts of `locale`, as the start-up chooses them.
  const rovanta_abstract_renderer::ui::texts::Texts& texts() const;
  std::string locale = "en";

 private:
  rastel::SharedContext gl_;
  std::shared_ptr<vistrel::shader_lib::ShaderLib> shaders_;
  std::shared_ptr<vistrel::font::Font> font_;
  std::shared_ptr<rovanta_abstract_renderer::draw_2d::Context> draw_2d_;
};

// An offscreen colour texture and depth buffer, cleared as the viewer clears
// the window before a view draws: colour (0, 0, 0, 1), depth 1.
class Target {
 public:
  Target(const rastel::SharedContext& gl, std::uint64_t width, std::uint64_t height);
  rastel::Framebuffer& fb() { return framebuffer_; }
  void clear(color::Color<float> colour = {0, 0, 0, 1});

 private:
  rastel::Texture2d texture_;
  rastel::Renderbuffer depth_;
  rastel::Framebuffer framebuffer_;
};

const rastel::SharedContext& gl();

// Writes the framebuffer as an RGBA PNG, top row first; false on failure.
bool write_png(const rastel::FramebufferRead& framebuffer, const std::string& path);

}  // namespace schematic_headless
