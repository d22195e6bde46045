#include "fancy_renderer/under_circle.hpp"

#include "fancy_renderer/shadow/shadow_material.hpp"

#include "rastel/draw/draw.hpp"

namespace rovanta_fancy_renderer::under_circle {

const std::string_view ring_shader_source = R"glsl(varying vec2 v_offset;
#ifdef VERTEX_SHADER
attribute vec2 a_offset;
uniform vec3 u_pos;
uniform float u_size;
uniform mat4 u_projection_matrix;
uniform mat4 u_view_matrix;
void main() {
  v_offset = a_offset;
  vec4 point = vec4(u_pos.x + a_offset.x * u_size, 0.1, u_pos.z + a_offset.y * u_size, 1.0);
  gl_Position = u_projection_matrix * u_view_matrix * point;
}
#endif
#ifdef FRAGMENT_SHADER
uniform vec4 u_color;
void main() {
  float l = length(v_offset);
  if (l > 0.5 && l < 1.0) {
    gl_FragColor = vec4(u_color.rgb, u_color.a * 0.1);
  } else {
    discard;
  }
}
#endif
)glsl";

UnderCircle::UnderCircle(const std::shared_ptr<vistrel::context::Context>& context) : UnderCircle(Gpu::of(*context)) {}

UnderCircle::UnderCircle(const Gpu& gpu)
    : quad_(rastel::VertexBuffer<Vertex>::new_static(
          gpu.gl, {{{-1.0f, -1.0f}}, {{1.0f, -1.0f}}, {{1.0f, 1.0f}}, {{-1.0f, 1.0f}}})),
      program_(compile_or_die(gpu.shaders, ring_shader_source)) {}

void UnderCircle::draw(rastel::Framebuffer& framebuffer, geom::Vec3<float> position, float size,
                       color::Color<float> color, const CameraUniforms& camera) {
  using rastel::uniform::uniform;
  rastel::draw::draw(framebuffer, program_, rastel::draw::DrawMode::triangle_fan(), quad_,
                     rastel::uniform::set(uniform("u_pos", position), uniform("u_size", size),
                                          uniform("u_color", color), std::cref(camera)),
                     effect_parameters());
}

}  // namespace rovanta_fancy_renderer::under_circle
