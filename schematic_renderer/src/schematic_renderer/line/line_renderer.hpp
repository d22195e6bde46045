#pragma once
// One straight segment per call, in a given pixel width and colour: the
// strategies' debug lines.
#include "schematic_renderer/camera_uniforms.hpp"
#include "abstract_renderer/engine_services.hpp"

#include "color/color.hpp"
#include "geom/vec3.hpp"
#include "rastel/framebuffer/framebuffer.hpp"
#include "rastel/program.hpp"
#include "rastel/vertex/attribute.hpp"
#include "rastel/vertex/buffer.hpp"

#include <optional>
#include <string_view>

namespace rovanta_schematic_renderer::line {

struct Vertex {
  geom::Vec3<float> a_pos;
};
inline auto vertex_record(rastel::vertex::Tag<Vertex>) {
  return rastel::vertex::record<Vertex>(rastel::vertex::field("a_pos", &Vertex::a_pos));
}

extern const std::string_view program_source;

// The line widths the driver draws (GL_ALIASED_LINE_WIDTH_RANGE).
struct WidthRange {
  float min = 1.0f;
  float max = 1.0f;
};

// The width handed to GL: a strategy's width limited to what the driver
// supports, or nothing for a width that is zero, negative or not a number.
std::optional<float> line_width(float width, WidthRange range);

class LineRenderer {
 public:
  // Asks the driver once for its line-width range.
  explicit LineRenderer(const rovanta_abstract_renderer::EngineServices& services);

  // Refills the two-vertex buffer and draws one segment.
  void draw(rastel::Framebuffer& framebuffer, geom::Vec3<float> from, geom::Vec3<float> to, float width,
            color::Color<float> color, const CameraUniforms& camera);

  // Segments of one colour and one width (as `line_width` gives it) in one
  // draw: records 0 and 1 are the first segment's ends, 2 and 3 the second's,
  // and so on. Each segment gives the pixels `draw` would give it.
  void draw_segments(rastel::Framebuffer& framebuffer, const rastel::VertexBufferSlice<Vertex>& ends, float gl_width,
                     color::Color<float> color, const CameraUniforms& camera) const;

  WidthRange width_range() const { return range_; }

 private:
  rastel::VertexBuffer<Vertex> buffer_;
  rastel::Program program_;
  WidthRange range_;
};

}  // namespace rovanta_schematic_renderer::line
