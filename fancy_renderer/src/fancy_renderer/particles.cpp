#include "fancy_renderer/particles.hpp"

namespace rovanta_fancy_renderer::particles {

// Size and colour follow the life: a small bright square at birth grows and
// fades to transparent black; player 0 burns cyan to green, player 1 yellow
// to orange ("i_player" is a blend weight).
const std::string_view particle_shader_source = R"glsl(varying vec4 v_color;
#ifdef VERTEX_SHADER
attribute vec2 a_offset;
attribute vec3 i_pos;
attribute float i_life;
attribute float i_rot;
attribute float i_player;
uniform mat4 u_projection_matrix;
uniform mat4 u_view_matrix;
void main() {
  float s = (i_life * 0.2 + (1.0 - i_life) * 0.5) * 0.4;
  float sn = sin(i_rot);
  float cs = cos(i_rot);
  vec2 o = vec2(a_offset.x * sn + a_offset.y * cs, -a_offset.x * cs + a_offset.y * sn) * s;
  gl_Position = u_projection_matrix * (u_view_matrix * vec4(i_pos, 1.0) + vec4(o, 0.0, 0.0));
  float p = i_player;
  vec4 start = vec4(1.0, 1.0, 0.0, 1.0) * p + vec4(0.0, 1.0, 1.0, 1.0) * (1.0 - p);
  vec4 middle = vec4(1.0, 0.5, 0.0, 1.0) * p + vec4(0.0, 1.0, 0.5, 1.0) * (1.0 - p);
  vec4 finish = vec4(0.0);
  if (i_life < 0.5) {
    float k = i_life / 0.5;
    v_color = k * middle + (1.0 - k) * finish;
  } else {
    float k = i_life / 0.5 - 1.0;
    v_color = k * start + (1.0 - k) * middle;
  }
}
#endif
#ifdef FRAGMENT_SHADER
void main() {
  gl_FragColor = vec4(v_color.rgb, v_color.a * 0.6);
}
#endif
)glsl";

Particles::Particles(const EngineServices& gpu) : sprites_(gpu, particle_shader_source, "flame") {}

void Particles::spawn(geom::Vec3<float> position, geom::Vec3<float> velocity, std::uint64_t player_index) {
  particles::spawn(sprites_.instances_mut(), position, velocity, player_index);
}

void Particles::update(double dt) {
  // Paused views and empty lists leave the buffer as uploaded.
  if (sprites_.instances().empty() || dt == 0.0) return;
  particles::update(sprites_.instances_mut(), dt);
}

void Particles::clear() {
  if (!sprites_.instances().empty()) sprites_.instances_mut().clear();
}

void Particles::draw(rastel::Framebuffer& framebuffer, const CameraUniforms& camera) {
  sprites_.draw(framebuffer, camera);
}

}  // namespace rovanta_fancy_renderer::particles
