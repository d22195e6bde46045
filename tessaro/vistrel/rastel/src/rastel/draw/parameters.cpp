/*
 * Turns DrawParameters into GL state calls and renders them as debug text. apply issues every
 * state call each time, using defaults for absent fields, and clamps the 64-bit viewport values
 * into GL's signed 32-bit range. The debug_string overloads build text in a fixed Some/None form.
 */
#include "rastel/draw/parameters.hpp"

#include <fmt/format.h>

#include <limits>

namespace rastel::draw::parameters {

namespace {
// Values beyond the i32 range are cut to it.
GLint cut(std::uint64_t value) {
  // For example, 3,000,000,000 is cut to 2,147,483,647.
  constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<GLint>::max());
  return static_cast<GLint>(value > max ? max : value);
}
GLint cut_difference(std::uint64_t high, std::uint64_t low) {
  // An inverted rectangle gives zero width or height instead of a wrapped huge value: right 5 and
  // left 10 give 0.
  if (high < low) return 0;
  return cut(high - low);
}
}  // namespace

void DrawParameters::apply(const tovra::implementation::Context& gl,
                           geom::Vec2<std::uint64_t> size) const {
  // With no depth function, the test stays enabled but every fragment passes.
  gl.depth_func(depth_func ? static_cast<GLenum>(*depth_func) : GL_ALWAYS);
  if (blend_mode) {
    gl.enable(GL_BLEND);
    // Alpha is the only blend mode, so its value is not read.
    gl.blend_func(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    gl.disable(GL_BLEND);
  }
  if (cull_face) {
    gl.enable(GL_CULL_FACE);
    gl.cull_face(static_cast<GLenum>(*cull_face));
  } else {
    gl.disable(GL_CULL_FACE);
  }
  if (viewport) {
    const auto& r = *viewport;
    gl.viewport(cut(r.bottom_left.x), cut(r.bottom_left.y), cut_difference(r.top_right.x, r.bottom_left.x),
                cut_difference(r.top_right.y, r.bottom_left.y));
  } else {
    // With no viewport, it covers the whole framebuffer at the size passed in.
    gl.viewport(0, 0, cut(size.x), cut(size.y));
  }
  // Always set, so a previous draw's false does not carry over.
  gl.depth_mask(write_depth);
}

std::string debug_string(DepthFunc value) {
  switch (value) {
    case DepthFunc::Less: return "Less";
    case DepthFunc::LessOrEqual: return "LessOrEqual";
    case DepthFunc::Greater: return "Greater";
  }
  // Reached only for a value outside the enumerators.
  return "DepthFunc(?)";
}

std::string debug_string(BlendMode) { return "Alpha"; }

std::string debug_string(CullFace value) {
  return value == CullFace::Front ? "Front" : "Back";
}

namespace {
template <typename T>
std::string optional_text(const std::optional<T>& value) {
  // Gives, for example, "Some(Less)" or "None".
  return value ? fmt::format("Some({})", debug_string(*value)) : "None";
}
}  // namespace

std::string debug_string(const DrawParameters& p) {
  std::string viewport = "None";
  if (p.viewport) {
    // The doubled braces print single literal braces through fmt.
    viewport = fmt::format("Some(Rect {{ bottom_left: ({}, {}), top_right: ({}, {}) }})",
                           p.viewport->bottom_left.x, p.viewport->bottom_left.y,
                           p.viewport->top_right.x, p.viewport->top_right.y);
  }
  return fmt::format(
      "DrawParameters {{ depth_func: {}, blend_mode: {}, cull_face: {}, viewport: {}, write_depth: {} }}",
      optional_text(p.depth_func), optional_text(p.blend_mode), optional_text(p.cull_face), viewport,
      p.write_depth);
}

}  // namespace rastel::draw::parameters
