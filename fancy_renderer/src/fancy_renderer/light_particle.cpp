/*
 * Draws a soft round glow: a camera-facing quad whose colour alpha fades with distance from its
 * centre.
 */
#include "fancy_renderer/light_particle.hpp"

namespace rovanta_fancy_renderer::light_particle {

// The offset is added in view space, so the quad always faces the camera. Alpha falls linearly
// from u_color.a at the centre to zero at offset length 1 and beyond, so the quad's corners stay
// empty.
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

}  // namespace rovanta_fancy_renderer::light_particle
