#pragma once
// Per-draw GL state. Every draw call applies all of it, so no draw inherits
// depth, blending, culling, viewport or depth-write state from the one before.
#include "geom/rect.hpp"
#include "geom/vec2.hpp"
#include "tovra/context.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace rastel::draw::parameters {

enum class DepthFunc : GLenum {
  Less = GL_LESS,
  LessOrEqual = GL_LEQUAL,
  Greater = GL_GREATER,
};

// Source alpha, one minus source alpha.
enum class BlendMode : GLenum {
  Alpha = 0,
};

enum class CullFace : GLenum {
  Front = GL_FRONT,
  Back = GL_BACK,
};

constexpr DepthFunc default_depth_func() { return DepthFunc::Less; }
constexpr BlendMode default_blend_mode() { return BlendMode::Alpha; }

struct DrawParameters {
  std::optional<DepthFunc> depth_func;       // absent: every fragment passes
  std::optional<BlendMode> blend_mode;       // absent: no blending
  std::optional<CullFace> cull_face;         // absent: no culling
  std::optional<geom::Rect<std::uint64_t>> viewport;  // absent: the whole framebuffer
  bool write_depth = true;

  bool operator==(const DrawParameters&) const = default;

  // Depth function, blending, culling, viewport and depth mask, in that order,
  // every step always issued. Viewport values beyond the i32 range are cut.
  void apply(const tovra::implementation::Context& gl, geom::Vec2<std::uint64_t> framebuffer_size) const;
};

std::string debug_string(DepthFunc value);
std::string debug_string(BlendMode value);
std::string debug_string(CullFace value);
// "DrawParameters { depth_func: None, blend_mode: None, cull_face: None, viewport: None, write_depth: true }"
std::string debug_string(const DrawParameters& parameters);

}  // namespace rastel::draw::parameters

namespace rastel::draw {
using parameters::BlendMode;
using parameters::CullFace;
using parameters::DepthFunc;
using parameters::DrawParameters;
}  // namespace rastel::draw
