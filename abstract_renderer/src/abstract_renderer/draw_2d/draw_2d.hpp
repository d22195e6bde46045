#pragma once
// Flat coloured shapes in framebuffer pixels (origin bottom left, y up): the UI's
// backgrounds and scroll bars, the schematic view's bars and text backgrounds.
// One program and one vertex buffer refilled by every call.
#include "color/color.hpp"
#include "geom/vec2.hpp"
#include "rastel/draw/draw.hpp"
#include "rastel/program.hpp"
#include "rastel/vertex/buffer.hpp"

#include <memory>
#include <span>
#include <string_view>

namespace vistrel::context {
class Context;
}
namespace vistrel::shader_lib {
class ShaderLib;
}

namespace rovanta_abstract_renderer::draw_2d {

struct Vertex {
  geom::Vec2<float> a_pos;
  // Multiplied by the call's colour.
  color::Color<float> a_color{1.0f, 1.0f, 1.0f, 1.0f};

  static Vertex from(geom::Vec2<float> point) { return {point, {1.0f, 1.0f, 1.0f, 1.0f}}; }
  static Vertex from(const Vertex& vertex) { return vertex; }
};
inline auto vertex_record(rastel::vertex::Tag<Vertex>) {
  using rastel::vertex::field;
  return rastel::vertex::record<Vertex>(field("a_pos", &Vertex::a_pos), field("a_color", &Vertex::a_color));
}

extern const std::string_view program_source;

class Context {
 public:
  // A program that does not compile stops the program.
  explicit Context(std::shared_ptr<vistrel::context::Context> context);
  // Without the engine context: a GL context and a shader library of its own.
  Context(const rastel::SharedContext& gl, const vistrel::shader_lib::ShaderLib& shaders);

  // Draws the points (or vertices) in the colour with alpha blending, no depth
  // test and no culling. Not re-entrant: one buffer serves every call.
  template <typename V>
  void draw(rastel::Framebuffer& framebuffer, std::span<const V> vertices, color::Color<float> color,
            rastel::draw::DrawMode mode) {
    auto& data = buffer_.data_mut();
    data.clear();
    data.reserve(vertices.size());
    for (const V& v : vertices) data.push_back(Vertex::from(v));
    submit(framebuffer, color, mode);
  }
  template <typename V>
  void draw(rastel::Framebuffer& framebuffer, const std::vector<V>& vertices, color::Color<float> color,
            rastel::draw::DrawMode mode) {
    draw(framebuffer, std::span<const V>(vertices), color, mode);
  }

 private:
  void submit(rastel::Framebuffer& framebuffer, color::Color<float> color, rastel::draw::DrawMode mode);

  std::shared_ptr<vistrel::context::Context> context_;
  rastel::Program program_;
  rastel::VertexBuffer<Vertex> buffer_;
};

}  // namespace rovanta_abstract_renderer::draw_2d
