/*
 * The hit-burst drawer keeps one random pattern for its whole lifetime and an instanced quad set.
 * `update` rebuilds the instances from the view's markers, and `draw` issues them in one call.
 */
#include "fancy_renderer/hits/hits.hpp"

namespace rovanta_fancy_renderer::hits {

// Squares grow from 0 to 0.1 half-width and fade out over the marker's last 0.2 s.
const std::string_view burst_shader_source = R"glsl(varying vec4 v_color;
#ifdef VERTEX_SHADER
attribute vec2 a_offset;
attribute vec3 i_pos;
attribute float i_life;
attribute vec4 i_color;
uniform mat4 u_projection_matrix;
uniform mat4 u_view_matrix;
void main() {
  v_color = vec4(i_color.rgb, i_color.a * min(i_life * 5.0, 1.0));
  float half_size = (1.0 - i_life) * 0.1;
  gl_Position = u_projection_matrix * (u_view_matrix * vec4(i_pos, 1.0) + vec4(a_offset * half_size, 0.0, 0.0));
}
#endif
#ifdef FRAGMENT_SHADER
void main() {
  gl_FragColor = vec4(v_color.rgb, v_color.a * 0.6);
}
#endif
)glsl";

// `pattern_` is declared before `squares_`, so it is drawn from the generator first.
Hits::Hits(const EngineServices& gpu) : pattern_(random_pattern()), squares_(gpu, burst_shader_source, "burst") {}

void Hits::update(std::span<const rovanta_model::render_view::Hit> hits) {
  // The rebuild is skipped only when there are no markers and no squares left, so the first frame
  // without markers still clears the old squares.
  if (hits.empty() && squares_.instances().empty()) return;
  burst_instances(pattern_, hits, squares_.instances_mut());
}

void Hits::draw(rastel::Framebuffer& framebuffer, const CameraUniforms& camera) { squares_.draw(framebuffer, camera); }

}  // namespace rovanta_fancy_renderer::hits
