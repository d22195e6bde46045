#include "fancy_renderer/light_particle.hpp"

#include "fancy_renderer/shadow/shadow_material.hpp"

#include "rastel/draw/draw.hpp"

namespace rovanta_fancy_renderer::light_particle {

const std::string_view glow_shader_source = R"glsl(varying vec2 v_offset;
#ifdef VERTEX_SHADER
attribute vec2 a_offset;
uniform vec3 u_pos;
uniform float u_size;
uniform mat4 u_projection_matrix;
uniform mat4 u_view_matrix;
void main() {
  v_offset = a_offset;
  gl_Position = u_projection_matrix * (u_view_matrix * vec4(u_pos, 1.0) + vec4(a_offset * u_size, 0.0, 0.0));
}
#endif
#ifdef FRAGMENT_SHADER
uniform vec4 u_color;
void main() {
  gl_FragColor = vec4(u_color.rgb, u_color.a * max(0.0, 1.0 - length(v_offset)));
}
#endif
)glsl";

LightParticle::LightParticle(const std::shared_ptr<vistrel::context::Context>& context)
    : LightParticle(Gpu::of(*context)) {}

LightParticle::LightParticle(const Gpu& gpu)
    : quad_(rastel::VertexBuffer<Vertex>::new_static(
          gpu.gl, {{{-1.0f, -1.0f}}, {{1.0f, -1.0f}}, {{1.0f, 1.0f}}, {{-1.0f, 1.0f}}})),
      program_(compile_or_die(gpu.shaders, glow_shader_source)) {}

void LightParticle::draw(rastel::Framebuffer& framebuffer, geom::Vec3<float> position, float size,
                         color::Color<float> color, const CameraUniforms& camera) {
  using rastel::uniform::uniform;
  rastel::draw::draw(framebuffer, program_, rastel::draw::DrawMode::triangle_fan(), quad_,
                     rastel::uniform::set(uniform("u_pos", position), uniform("u_size", size),
                                          uniform("u_color", color), std::cref(camera)),
                     effect_parameters());
}

}  // namespace rovanta_fancy_renderer::light_particle
