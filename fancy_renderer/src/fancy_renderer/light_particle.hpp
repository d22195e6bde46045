#pragma once
// A soft round glow facing the camera: brightest in the centre, gone at the
// quad's inscribed circle. Drawn over every nitro pack that can be picked up.
#include "fancy_renderer/gpu.hpp"

#include "color/color.hpp"
#include "geom/vec2.hpp"
#include "geom/vec3.hpp"
#include "rastel/framebuffer/framebuffer.hpp"
#include "rastel/program.hpp"
#include "rastel/vertex/buffer.hpp"

#include <memory>
#include <string_view>

namespace rovanta_fancy_renderer::light_particle {

struct Vertex {
  geom::Vec2<float> a_offset;
};
inline auto vertex_record(rastel::vertex::Tag<Vertex>) {
  using rastel::vertex::field;
  return rastel::vertex::record<Vertex>(field("a_offset", &Vertex::a_offset));
}

extern const std::string_view glow_shader_source;

class LightParticle {
 public:
  explicit LightParticle(const std::shared_ptr<vistrel::context::Context>& context);
  explicit LightParticle(const Gpu& gpu);

  void draw(rastel::Framebuffer& framebuffer, geom::Vec3<float> position, float size, color::Color<float> color,
            const CameraUniforms& camera);

 private:
  rastel::VertexBuffer<Vertex> quad_;
  rastel::Program program_;
};

}  // namespace rovanta_fancy_renderer::light_particle
