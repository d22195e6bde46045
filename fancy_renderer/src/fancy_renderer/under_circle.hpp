#pragma once
// A faint flat ring on the floor, between half the size and the size from the
// body's x and z, whatever its height: under every robot and the ball.
#include "fancy_renderer/gpu.hpp"

#include "color/color.hpp"
#include "geom/vec2.hpp"
#include "geom/vec3.hpp"
#include "rastel/framebuffer/framebuffer.hpp"
#include "rastel/program.hpp"
#include "rastel/vertex/buffer.hpp"

#include <memory>
#include <string_view>

namespace rovanta_fancy_renderer::under_circle {

struct Vertex {
  geom::Vec2<float> a_offset;
};
inline auto vertex_record(rastel::vertex::Tag<Vertex>) {
  using rastel::vertex::field;
  return rastel::vertex::record<Vertex>(field("a_offset", &Vertex::a_offset));
}

extern const std::string_view ring_shader_source;

class UnderCircle {
 public:
  explicit UnderCircle(const std::shared_ptr<vistrel::context::Context>& context);
  explicit UnderCircle(const Gpu& gpu);

  void draw(rastel::Framebuffer& framebuffer, geom::Vec3<float> position, float size, color::Color<float> color,
            const CameraUniforms& camera);

 private:
  rastel::VertexBuffer<Vertex> quad_;
  rastel::Program program_;
};

}  // namespace rovanta_fancy_renderer::under_circle
