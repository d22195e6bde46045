#pragma once
// Shared pieces of the 3D view's pixel tests: the headless GL context, a shader
// library with the view's include, and an off-screen target with depth.
#include "fancy_renderer/shadow/shader_include.hpp"

#include "rastel/draw/draw.hpp"
#include "rastel/framebuffer/framebuffer.hpp"
#include "rastel/framebuffer/renderbuffer.hpp"
#include "rastel/texture/texture2d.hpp"
#include "rastel_egl_test_context/egl_context.hpp"
#include "vistrel/shader_lib/shader_lib.hpp"

#include <cmath>
#include <optional>

namespace fancy_test {

inline const rastel::SharedContext& gl() { return rastel_egl_test_context::shared().rastel_context(); }

inline vistrel::shader_lib::ShaderLib shader_lib() {
  vistrel::shader_lib::ShaderLib shaders(gl());
  rovanta_fancy_renderer::register_shader_include(shaders);
  return shaders;
}

// A colour texture with a depth buffer, cleared to the colour and depth 1.
class Target {
 public:
  Target(std::uint64_t w, std::uint64_t h, color::Color<float> clear_color = {0.0f, 0.0f, 0.0f, 1.0f})
      : texture_(rastel::Texture2d::new_uninitialized(gl(), {w, h})),
        depth_(rastel::Renderbuffer::new_depth(gl(), {w, h})),
        framebuffer_(gl(), &texture_, &depth_) {
    rastel::draw::clear(framebuffer_, clear_color, 1.0f);
  }
  rastel::Framebuffer& fb() { return framebuffer_; }
  rastel::framebuffer::ColorData read() const { return framebuffer_.read_color(); }

 private:
  rastel::Texture2d texture_;
  rastel::Renderbuffer depth_;
  rastel::Framebuffer framebuffer_;
};

// A texture of one colour.
inline rastel::Texture2d solid(color::Color<float> colour, std::uint64_t w = 2, std::uint64_t h = 2) {
  return rastel::Texture2d::new_with(gl(), {w, h}, [colour](geom::Vec2<std::uint64_t>) { return colour; });
}

inline const color::Color<float> black{0, 0, 0, 1}, white{1, 1, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1}, red{1, 0, 0, 1},
    blue{0, 0, 1, 1}, yellow{1, 1, 0, 1};

inline bool near(color::Color<float> a, color::Color<float> b, float tolerance = 2.5f / 255.0f) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
         std::fabs(a.b - b.b) <= tolerance && std::fabs(a.a - b.a) <= tolerance;
}

}  // namespace fancy_test
