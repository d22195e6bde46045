#include "fancy_renderer/robot/robots.hpp"

namespace rovanta_fancy_renderer::robot {

// Robots cast shadows but receive none: the picture variant lights per vertex
// without a shadow lookup. The normal is not renormalised, so the small parts
// (drawn at a scale below 1) get a weaker diffuse term.
const std::string_view robot_shader_source = R"glsl(#include <rovanta>
#ifdef SHADOW_MATERIAL

varying vec3 v_pos;
#ifdef VERTEX_SHADER
attribute vec3 a_v;
uniform mat4 u_model_matrix;
void main() {
  v_pos = (u_model_matrix * vec4(a_v, 1.0)).xyz;
  gl_Position = shadowmap_position(v_pos);
}
#endif
#ifdef FRAGMENT_SHADER
void main() {
  gl_FragColor = shadowmap_fragcolor(v_pos);
}
#endif

#else

varying vec2 v_vt;
varying float v_light;
#ifdef VERTEX_SHADER
attribute vec2 a_vt;
attribute vec3 a_v;
attribute vec3 a_vn;
uniform mat4 u_projection_matrix;
uniform mat4 u_view_matrix;
uniform mat4 u_model_matrix;
void main() {
  v_vt = a_vt;
  vec3 n = (u_model_matrix * vec4(a_vn, 0.0)).xyz;
  v_light = get_light(n);
  gl_Position = u_projection_matrix * u_view_matrix * u_model_matrix * vec4(a_v, 1.0);
}
#endif
#ifdef FRAGMENT_SHADER
uniform sampler2D u_texture;
void main() {
  vec4 color = texture2D(u_texture, v_vt);
  gl_FragColor = vec4(color.rgb * v_light, color.a);
}
#endif

#endif
)glsl";

}  // namespace rovanta_fancy_renderer::robot
