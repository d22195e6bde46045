/*
 * Draws debug segments as GL lines in one flat colour, with depth and blending set so that batched
 * and single segments give the same pixels. One shader source carries both stages behind
 * VERTEX_SHADER and FRAGMENT_SHADER guards, and the vertex stage projects world positions with the
 * camera's view and projection matrices. The driver's line-width range is read once at
 * construction, and every width passes through `line_width` before it reaches GL.
 */
#include "schematic_renderer/line/line_renderer.hpp"

#include "abstract_renderer/compile_or_stop.hpp"

#include "rastel/draw/draw.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

namespace rovanta_schematic_renderer::line {

const std::string_view program_source =
    "#ifdef VERTEX_SHADER\n"
    "attribute vec3 a_pos;\n"
    "uniform mat4 u_projection_matrix;\n"
    "uniform mat4 u_view_matrix;\n"
    "void main() {\n"
    "    gl_Position = u_projection_matrix * u_view_matrix * vec4(a_pos, 1.0);\n"
    "}\n"
    "#endif\n"
    "\n"
    "#ifdef FRAGMENT_SHADER\n"
    "uniform vec4 u_color;\n"
    "void main() {\n"
    "    gl_FragColor = u_color;\n"
    "}\n"
    "#endif\n";

std::optional<float> line_width(float width, WidthRange range) {
  // A GL line width must be positive; NaN fails this test as well.
  if (!(width > 0.0f)) return std::nullopt;
  // The upper bound is kept at least `min` because std::clamp needs lo ≤ hi. With a range of
  // 1..10, a width of 0.5 becomes 1 and a width of 20 becomes 10.
  return std::clamp(width, range.min, std::max(range.min, range.max));
}

namespace {

WidthRange query_range(const rastel::SharedContext& gl) {
  const auto [low, high] = gl->raw().get_float_pair(GL_ALIASED_LINE_WIDTH_RANGE);
  // A driver answering nonsense still gets lines one pixel wide.
  if (!(low > 0.0f) || !(high >= low) || !std::isfinite(high)) return {1.0f, 1.0f};
  return {low, high};
}

}  // namespace

LineRenderer::LineRenderer(const rovanta_abstract_renderer::EngineServices& services)
    : buffer_(rastel::VertexBuffer<Vertex>::new_dynamic(services.gl, {})),
      program_(rovanta_abstract_renderer::compile_or_stop(*services.shaders, program_source, "line")),
      range_(query_range(services.gl)) {}

void LineRenderer::draw(rastel::Framebuffer& framebuffer, geom::Vec3<float> from, geom::Vec3<float> to, float width,
                        color::Color<float> color, const CameraUniforms& camera) {
  // Undrawable widths draw nothing, so callers need not test for them.
  const std::optional<float> gl_width = line_width(width, range_);
  if (!gl_width) return;
  auto& data = buffer_.data_mut();
  // The buffer is reused on every call and holds only this segment's two ends.
  data.clear();
  data.push_back({from});
  data.push_back({to});
  draw_segments(framebuffer, buffer_.slice(), *gl_width, color, camera);
}

void LineRenderer::draw_segments(rastel::Framebuffer& framebuffer, const rastel::VertexBufferSlice<Vertex>& ends,
                                 float gl_width, color::Color<float> color, const CameraUniforms& camera) const {
  rastel::draw::DrawParameters parameters;
  // Depth "less" with depth writes keeps the nearest fragment, which lets opaque lines of one
  // colour be drawn in any order. Alpha blending mixes translucent colours with whatever lies
  // behind them.
  parameters.depth_func = rastel::draw::DepthFunc::Less;
  parameters.blend_mode = rastel::draw::BlendMode::Alpha;
  parameters.write_depth = true;
  rastel::draw::draw(framebuffer, program_, rastel::draw::DrawMode::lines(gl_width), ends,
                     std::make_tuple(std::cref(camera), rastel::uniform::uniform("u_color", color)), parameters);
}

}  // namespace rovanta_schematic_renderer::line
