#include "fancy_renderer/arena/arena.hpp"

#include "abstract_renderer/team_colors.hpp"

namespace rovanta_fancy_renderer::arena {

// Self-emission e (red channel of the emission texture) mixes the texture
// colour towards its team tint and away from light and shadow.
// The specialised programs leave out work whose result is known for a part,
// with the same arithmetic on what remains, so they draw the same pixels:
// CONSTANT_EMISSION takes e from "u_emission" (a one-texel texture's 0 or 1),
// UNSHADOWED lights without the map (for e = 1, where the light is multiplied
// by 0), OPAQUE_TEXTURE drops the discard of a texture without a texel of
// alpha 0, whose filtered alpha is never 0.
const std::string_view arena_shader_source = R"glsl(#include <rovanta>
varying vec2 v_vt;
varying vec3 v_pos;
varying vec3 v_vn;

#ifdef VERTEX_SHADER
attribute vec3 a_pos;
attribute vec2 a_vt;
attribute vec3 a_vn;
uniform mat4 u_projection_matrix;
uniform mat4 u_view_matrix;
uniform vec2 u_texture_scale;

void main() {
    v_pos = a_pos;
    v_vt = a_vt / u_texture_scale;
#ifdef SHADOW_MATERIAL
    v_vn = vec3(0.0, 1.0, 0.0);
    gl_Position = shadowmap_position(v_pos);
#else
    v_vn = a_vn;
    gl_Position = u_projection_matrix * u_view_matrix * vec4(a_pos, 1.0);
#endif
}
#endif

#ifdef FRAGMENT_SHADER
uniform sampler2D u_texture;
uniform sampler2D u_alpha_texture;
uniform sampler2D u_shadowmap;
uniform float u_alpha;
uniform vec4 u_teamcolor_positive;
uniform vec4 u_teamcolor_negative;
uniform float u_emission;

void main() {
    vec4 color = texture2D(u_texture, v_vt);
#ifdef SHADOW_MATERIAL
    if (color.a < 0.2) {
        discard;
    }
    gl_FragColor = shadowmap_fragcolor(v_pos);
#else
#ifndef OPAQUE_TEXTURE
    if (color.a == 0.0) {
        discard;
    }
#endif
#ifdef CONSTANT_EMISSION
    float e = u_emission;
#else
    float e = texture2D(u_alpha_texture, v_vt).r;
#endif
    vec3 team = v_pos.z > 0.0 ? u_teamcolor_positive.rgb : u_teamcolor_negative.rgb;
    float k = min(1.0, abs(v_pos.z / 20.0));
    vec3 tint = team * k + )glsl" ROVANTA_GLSL_NEUTRAL R"glsl( * (1.0 - k);
    color.rgb = color.rgb * (1.0 - e) + e * color.rgb * tint;
#ifdef UNSHADOWED
    float light = get_light(v_vn);
#else
    float light = get_light_shadow(v_pos, v_vn, u_shadowmap);
#endif
    color.rgb = color.rgb * (e + (1.0 - e) * light);
    color.a = color.a * u_alpha;
    gl_FragColor = color;
#endif
}
#endif
)glsl";

}  // namespace rovanta_fancy_renderer::arena
