/*
 * Holds the ring shader of the marker under each body. The vertex stage lays the quad flat at
 * height 0.1 around u_pos, scaled by u_size. The fragment stage keeps only offsets between 0.5 and
 * 1 in length, at a tenth of the colour's alpha.
 */
#include "fancy_renderer/under_circle.hpp"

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

}  // namespace rovanta_fancy_renderer::under_circle
