/*
 * Prepares the round body models and their shader. unit_model parses OBJ text, flattens and
 * unitizes it, optionally points normals radially, and flips texture v. The two matrix functions
 * give rotation-only matrices, which the shader applies before scaling by u_radius and adding
 * u_position.
 */
#include "fancy_renderer/unit_model.hpp"

#include <string>

namespace rovanta_fancy_renderer {

// Fails with a message naming `what` in each of three cases: unreadable text, no faces, or a
// failed unitize.
std::expected<std::vector<vistrel::obj::Vertex>, vistrel::Error> unit_model(std::string_view text, Normals normals,
                                                                            std::string_view what) {
  auto model = vistrel::obj::try_parse(text);
  if (!model) return std::unexpected(vistrel::Error("Cannot read the " + std::string(what) + " model", model.error().display()));
  auto vertices = vistrel::obj::united(std::move(*model));
  if (vertices.empty()) {
    return std::unexpected(vistrel::Error("Cannot read the " + std::string(what) + " model", "it has no faces"));
  }
  // Only the failure of unitize is looked at; its success value is not used.
  if (auto unit = vistrel::obj::unitize(vertices); !unit) {
    return std::unexpected(vistrel::Error("Cannot scale the " + std::string(what) + " model", unit.error().display()));
  }
  for (auto& v : vertices) {
    // Sphere normals become the unit direction from the origin to the vertex, right for a sphere
    // centred there.
    if (normals == Normals::Sphere) {
      const float length = v.a_v.len();
      // The centre itself has no outward direction: it keeps the file's normal.
      if (length > 0.0f) v.a_vn = v.a_v / length;
    }
    // Texture v is flipped for every vertex, whatever the normals mode.
    v.a_vt.y = 1.0f - v.a_vt.y;
  }
  return vertices;
}

geom::Mat4<float> ball_model_matrix(const geom::Quat<float>& q) {
  const float i = q.i, j = q.j, k = q.k, w = q.w;
  // Rotation matrix of the quaternion, column by column; (0, 0, 0, 1) gives the identity, and a
  // quaternion of length L also scales by L squared.
  return geom::Mat4<float>::from_columns({w * w + i * i - j * j - k * k, 2.0f * (i * j + k * w), 2.0f * (i * k - j * w), 0.0f},
                                         {2.0f * (i * j - k * w), w * w - i * i + j * j - k * k, 2.0f * (j * k + i * w), 0.0f},
                                         {2.0f * (i * k + j * w), 2.0f * (j * k - i * w), w * w - i * i - j * j + k * k, 0.0f},
                                         {0.0f, 0.0f, 0.0f, 1.0f});
}

// Turns about the y axis only.
geom::Mat4<float> pack_model_matrix(float angle) { return geom::Mat4<float>::rotate_y(angle); }

// Compiled through ShadowMaterial::compile: the SHADOW_MATERIAL branches place and colour each
// fragment in the shadow map from world position v_pos, using helpers from the <rovanta> include.
const std::string_view unit_model_shader_source = R"glsl(#include <rovanta>
varying vec2 v_vt;
varying vec3 v_pos;
varying vec3 v_vn;

#ifdef VERTEX_SHADER
attribute vec3 a_v;
attribute vec2 a_vt;
attribute vec3 a_vn;
uniform vec3 u_position;
uniform float u_radius;
uniform mat4 u_projection_matrix;
uniform mat4 u_view_matrix;
uniform mat4 u_model_matrix;
void main() {
  v_pos = (u_model_matrix * vec4(a_v * u_radius, 1.0)).xyz + u_position;
  v_vt = a_vt;
#ifdef SHADOW_MATERIAL
  gl_Position = shadowmap_position(v_pos);
#else
  // The model matrices carry no translation: this is the turned normal.
  v_vn = (u_model_matrix * vec4(a_vn, 1.0)).xyz;
  gl_Position = u_projection_matrix * u_view_matrix * vec4(v_pos, 1.0);
#endif
}
#endif

#ifdef FRAGMENT_SHADER
uniform sampler2D u_texture;
void main() {
#ifdef SHADOW_MATERIAL
  gl_FragColor = shadowmap_fragcolor(v_pos);
#else
  vec4 color = texture2D(u_texture, v_vt);
  gl_FragColor = vec4(color.rgb * get_light(v_vn), color.a);
#endif
}
#endif
)glsl";

}  // namespace rovanta_fancy_renderer
