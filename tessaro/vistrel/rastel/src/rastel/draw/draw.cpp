/*
 * Carries out a draw in a fixed order. begin binds the target, applies the parameters and binds
 * the program; uniforms are then set by name. A fresh vertex array takes each data slice, and each
 * slice's length sets or must match the per-vertex or per-instance count. finish checks the
 * counts, picks one of four GL draw entry points and deletes the vertex array on every path that
 * returns.
 */
#include "rastel/draw/draw.hpp"

#include "rastel/detail/assert.hpp"

#include <limits>

namespace rastel::draw {

GLenum DrawMode::gl_mode() const {
  switch (kind) {
    case Kind::Points: return GL_POINTS;
    case Kind::Lines: return GL_LINES;
    case Kind::LineStrip: return GL_LINE_STRIP;
    case Kind::LineLoop: return GL_LINE_LOOP;
    case Kind::Triangles: return GL_TRIANGLES;
    case Kind::TriangleStrip: return GL_TRIANGLE_STRIP;
    case Kind::TriangleFan: return GL_TRIANGLE_FAN;
  }
  // Reached only for a Kind value outside the enumerators.
  return GL_TRIANGLES;
}

bool DrawMode::has_line_width() const {
  return kind == Kind::Lines || kind == Kind::LineStrip || kind == Kind::LineLoop;
}

namespace detail {

namespace {
// Stops the program unless `vertex_count` suits the mode.
void check_vertex_count(DrawMode::Kind kind, std::uint64_t vertex_count) {
  using Kind = DrawMode::Kind;
  switch (kind) {
    case Kind::Points: return;
    case Kind::Lines:
      // For example, 5 vertices in Lines mode stop the program, since lines take pairs; Points
      // accepts any count.
      if (vertex_count % 2 != 0) rastel::detail::assertion_failed("vertex_count % 2 == 0");
      return;
    case Kind::LineStrip:
      if (vertex_count < 2) rastel::detail::assertion_failed("vertex_count >= 2");
      return;
    case Kind::LineLoop:
    case Kind::TriangleStrip:
    case Kind::TriangleFan:
      if (vertex_count < 3) rastel::detail::assertion_failed("vertex_count >= 3");
      return;
    case Kind::Triangles:
      if (vertex_count % 3 != 0) rastel::detail::assertion_failed("vertex_count % 3 == 0");
      return;
  }
}

// GLsizei is a signed 32-bit int, so a larger count would turn negative; it stops the program
// instead.
GLsizei gl_count(std::uint64_t count) {
  if (count > static_cast<std::uint64_t>(std::numeric_limits<GLsizei>::max())) {
    rastel::detail::internal_error("draw count does not fit a GL count");
  }
  return static_cast<GLsizei>(count);
}
}  // namespace

void DrawCall::begin(const framebuffer::Framebuffer& target,
                     const parameters::DrawParameters& parameters) const {
  target.fbo().bind();
  // The target's size is the default viewport, so the parameters are applied after the target is
  // known.
  parameters.apply(gl_, target.get_size());
  program_.bind();
}

void DrawCall::create_vertex_array() {
  vertex_array_ = gl_.create_vertex_array();
  if (!vertex_array_) rastel::detail::internal_error("the GL driver returned no vertex array object");
  gl_.bind_vertex_array(*vertex_array_);
}

void DrawCall::count(std::size_t length, std::optional<std::size_t> divisor) {
  // With a divisor, a slice's length counts instances: 4 records with divisor 3 give 12. The first
  // slice of each kind sets the count, and every later slice must give the same number.
  std::optional<std::uint64_t>& counter = divisor ? instance_count_ : vertex_count_;
  const std::uint64_t count = divisor ? std::uint64_t{length} * *divisor : std::uint64_t{length};
  if (counter) {
    if (*counter != count) {
      rastel::detail::assert_eq_failed(*counter, count,
                                       divisor ? "per-instance buffers differ in length"
                                               : "per-vertex buffers differ in length");
    }
  } else {
    counter = count;
  }
}

void DrawCall::attribute(const vertex::AttributeFormat& format, std::size_t stride, std::size_t base,
                         std::optional<std::size_t> divisor) const {
  const program::AttributeInfo* info = program_.find_attribute(format.name);
  // Fields the program has no attribute for are skipped, and their arrays are not enabled.
  if (info == nullptr) return;
  gl_.enable_vertex_attrib_array(info->location);
  gl_.vertex_attrib_pointer(info->location, format.components, static_cast<GLenum>(format.type), false,
                            static_cast<GLsizei>(stride), base + format.offset);
  // A divisor of 0 marks a per-vertex attribute in GL.
  gl_.vertex_attrib_divisor(info->location, static_cast<GLuint>(divisor.value_or(0)));
}

void DrawCall::delete_vertex_array() {
  if (vertex_array_) gl_.delete_vertex_array(*vertex_array_);
  vertex_array_.reset();
}

void DrawCall::finish(DrawMode mode, const vertex::buffer::IndexBuffer* indices) {
  // Instance data alone cannot be drawn: there must be at least one per-vertex slice.
  if (!vertex_count_) rastel::detail::internal_error("the vertex data holds no per-vertex buffer");
  const std::uint64_t vertices_drawn = indices ? indices->size() : *vertex_count_;
  // Zero records or zero indices draw nothing; the mode's count check and the index check are
  // skipped too.
  if (*vertex_count_ == 0 || vertices_drawn == 0) {
    delete_vertex_array();
    return;
  }
  if (mode.has_line_width()) gl_.line_width(mode.line_width);
  check_vertex_count(mode.kind, vertices_drawn);
  if (indices) {
    // The driver does not check indices: one past the records would read
    // beyond the buffer.
    if (indices->vertices_needed() > *vertex_count_) {
      rastel::detail::internal_error("an index points past the per-vertex records");
    }
    indices->bind();
  }
  // Zero instances are checked after the index check, so an index past the records still stops the
  // program even when nothing would be drawn.
  if (instance_count_ && *instance_count_ == 0) {
    delete_vertex_array();
    return;
  }
  const GLenum gl_mode = mode.gl_mode();
  const GLsizei count = gl_count(vertices_drawn);
  if (indices && instance_count_) {
    // Indices are read as 16-bit values from offset 0 of the bound index buffer.
    gl_.draw_elements_instanced(gl_mode, count, GL_UNSIGNED_SHORT, 0, gl_count(*instance_count_));
  } else if (indices) {
    gl_.draw_elements(gl_mode, count, GL_UNSIGNED_SHORT, 0);
  } else if (instance_count_) {
    gl_.draw_arrays_instanced(gl_mode, 0, count, gl_count(*instance_count_));
  } else {
    gl_.draw_arrays(gl_mode, 0, count);
  }
  // Disables every attribute location the program has, whether or not this call enabled it, before
  // the vertex array is deleted.
  for (const auto& [name, info] : program_.attributes()) gl_.disable_vertex_attrib_array(info.location);
  delete_vertex_array();
}

}  // namespace detail

void clear(framebuffer::Framebuffer& target, std::optional<color::Color<float>> color,
           std::optional<float> depth) {
  const auto& gl = target.fbo().context()->raw();
  target.fbo().bind();
  GLbitfield mask = 0;
  if (color) {
    gl.clear_color(color->r, color->g, color->b, color->a);
    // Write masks also limit glClear, so colour writes are switched on first and stay on
    // afterwards.
    gl.color_mask(true, true, true, true);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    gl.clear_depth(*depth);
    // A draw with write_depth false leaves the depth mask off, which would block this clear, so it
    // is switched back on.
    gl.depth_mask(true);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  // With neither value given, the mask is 0 and the clear changes nothing.
  gl.clear(mask);
}

}  // namespace rastel::draw
