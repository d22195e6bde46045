#pragma once
// The one draw call. It binds the target framebuffer, applies the draw
// parameters, binds the program, writes the uniforms by name, wires the record
// fields to the program's attributes by name in a vertex array made for this
// call, checks the vertex count against the mode and issues one plain or
// instanced draw, of the records in order or picked by an index buffer. Names
// the program lacks are skipped without a word; program attributes no record
// provides stay disabled. Counts come from the data.
#include "color/color.hpp"
#include "rastel/draw/parameters.hpp"
#include "rastel/framebuffer/framebuffer.hpp"
#include "rastel/program.hpp"
#include "rastel/uniform.hpp"
#include "rastel/vertex/index_buffer.hpp"
#include "rastel/vertex/source.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rastel::draw {

struct DrawMode {
  enum class Kind { Points, Lines, LineStrip, LineLoop, Triangles, TriangleStrip, TriangleFan };

  Kind kind = Kind::Triangles;
  float line_width = 1.0f;  // the three line modes only

  static constexpr DrawMode points() { return {Kind::Points, 1.0f}; }
  static constexpr DrawMode lines(float width) { return {Kind::Lines, width}; }
  static constexpr DrawMode line_strip(float width) { return {Kind::LineStrip, width}; }
  static constexpr DrawMode line_loop(float width) { return {Kind::LineLoop, width}; }
  static constexpr DrawMode triangles() { return {Kind::Triangles, 1.0f}; }
  static constexpr DrawMode triangle_strip() { return {Kind::TriangleStrip, 1.0f}; }
  static constexpr DrawMode triangle_fan() { return {Kind::TriangleFan, 1.0f}; }

  GLenum gl_mode() const;
  bool has_line_width() const;
};

namespace detail {

// The parts of a draw call that do not depend on the data or uniform types.
class DrawCall {
 public:
  DrawCall(const program::Program& program) : program_(program), gl_(program.context()->raw()) {}

  // Steps before the uniforms: framebuffer, parameters, program.
  void begin(const framebuffer::Framebuffer& target, const parameters::DrawParameters& parameters) const;

  // A texture takes this call's next texture unit only when the program has its name.
  template <typename U>
  void uniform(std::string_view name, const U& value) {
    if (const program::UniformInfo* info = program_.find_uniform(name)) {
      uniform::apply(gl_, *info, value, texture_units_);
    }
  }

  // Creates and binds this call's vertex array.
  void create_vertex_array();

  template <typename T>
  void data(const vertex::buffer::VertexBufferSlice<T>& slice, std::optional<std::size_t> divisor) {
    const std::size_t length = slice.size();
    count(length, divisor);
    slice.buffer().bind();
    const std::size_t base = slice.start() * sizeof(T);
    vertex::walk_attributes<T>([&](const vertex::AttributeFormat& format) {
      attribute(format, sizeof(T), base, divisor);
    });
  }

  // Count checks, the draw itself, and teardown; with indices, the vertex
  // array takes the index buffer and the draw picks its records by them.
  void finish(DrawMode mode, const vertex::buffer::IndexBuffer* indices);

 private:
  void count(std::size_t length, std::optional<std::size_t> divisor);
  void attribute(const vertex::AttributeFormat& format, std::size_t stride, std::size_t base,
                 std::optional<std::size_t> divisor) const;
  void delete_vertex_array();

  const program::Program& program_;
  const tovra::implementation::Context& gl_;
  uniform::TextureUnits texture_units_;
  std::optional<tovra::implementation::VertexArrayHandle> vertex_array_;
  std::optional<std::uint64_t> vertex_count_;
  std::optional<std::uint64_t> instance_count_;
};

template <vertex::VertexDataSource V, uniform::Uniforms U>
void draw(framebuffer::Framebuffer& target, const program::Program& program, DrawMode mode, const V& vertices,
          const vertex::buffer::IndexBuffer* indices, const U& uniforms, const parameters::DrawParameters& parameters) {
  DrawCall call(program);
  call.begin(target, parameters);
  auto uniform_visitor = [&](std::string_view name, const auto& value) { call.uniform(name, value); };
  uniform::walk_uniforms(uniforms, uniform_visitor);
  call.create_vertex_array();
  auto data_visitor = [&](const auto& slice, std::optional<std::size_t> divisor) {
    call.data(slice, divisor);
  };
  vertex::walk_data(vertices, data_visitor);
  call.finish(mode, indices);
}

}  // namespace detail

// Draws `vertices` (a buffer, a slice, an instanced pair or a tuple of those)
// with `program` into `target`. Failures (vertex count not fitting the mode,
// buffers of unequal length, a slice outside its buffer, no per-vertex data)
// stop the program; zero vertices or zero instances draw nothing.
template <vertex::VertexDataSource V, uniform::Uniforms U>
void draw(framebuffer::Framebuffer& target, const program::Program& program, DrawMode mode,
          const V& vertices, const U& uniforms, const parameters::DrawParameters& parameters) {
  detail::draw(target, program, mode, vertices, nullptr, uniforms, parameters);
}

// The same draw of the per-vertex records that `indices` pick, in index
// order (16-bit indices, counted from each per-vertex slice's start): the
// mode's count check applies to the number of indices, zero indices draw
// nothing, and an index past the per-vertex records stops the program.
template <vertex::VertexDataSource V, uniform::Uniforms U>
void draw_indexed(framebuffer::Framebuffer& target, const program::Program& program, DrawMode mode,
                  const V& vertices, const vertex::buffer::IndexBuffer& indices, const U& uniforms,
                  const parameters::DrawParameters& parameters) {
  detail::draw(target, program, mode, vertices, &indices, uniforms, parameters);
}

// Clears the whole target (no viewport applies): the colour when given (colour
// writes switched on), the depth when given (depth writes switched on).
// Clear(0) is issued even when neither is given.
void clear(framebuffer::Framebuffer& target, std::optional<color::Color<float>> color,
           std::optional<float> depth);

}  // namespace rastel::draw
