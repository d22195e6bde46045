/*
 * Holds the GLSL text that every lit program of the 3D view pulls in, and registers it with the
 * shader library. In a shadow pass, each caster vertex is projected along the light onto the
 * ground, centred and divided by the coverage, optionally warped radially, and its height is
 * written packed into four 8-bit channels. A receiving surface unpacks the texel at its own ground
 * point and is shadowed when the stored value exceeds its own. Heights map linearly, so y = -1
 * gives 0.5, y = 49 gives 0.75 and y = 99 gives 1.0, while a texel of code 0 never shadows.
 */
#include "fancy_renderer/shadow/shader_include.hpp"

namespace rovanta_fancy_renderer {

// The include is compiled into both stages: the shadow pass needs the mapping
// in the vertex stage, the receiving surfaces need the test in the fragment
// stage.
const std::string_view shader_include_source = R"glsl(#define AMBIENT_LIGHT 0.4
// The direction in which the light travels: down, towards -x and +z.
#define LIGHT_DIRECTION normalize(vec3(-1.0, -1.0, 2.0))

// Half the side, in world units, of the ground square a map covers.
uniform float u_shadow_coverage;
// Above 0.5: radial warp, finer texels near the centre.
uniform float u_shadowmap_exp;

// Heights from -1 to 99 are stored.
#define SHADOW_Y_COVERAGE 100.0

float get_light_value(vec3 n) {
    return max(0.0, dot(n, -LIGHT_DIRECTION));
}

float get_light(vec3 n) {
    return get_light_value(n) * (1.0 - AMBIENT_LIGHT) + AMBIENT_LIGHT;
}

// A value in [0, 1] spread over four 8-bit channels, alpha most significant.
const float PACK_UPSCALE = 256.0 / 255.0;
const float UNPACK_DOWNSCALE = 255.0 / 256.0;
const vec3 PACK_FACTORS = vec3(256.0 * 256.0 * 256.0, 256.0 * 256.0, 256.0);
const vec4 UNPACK_FACTORS = UNPACK_DOWNSCALE / vec4(PACK_FACTORS, 1.0);
const float SHIFT_RIGHT_8 = 1.0 / 256.0;

float unpack4(vec4 v) {
    return dot(v, UNPACK_FACTORS);
}

vec4 pack4(float value) {
    float v = clamp(value, 0.0, 1.0);
    vec4 r = vec4(fract(v * PACK_FACTORS), v);
    r.yzw -= r.xyz * SHIFT_RIGHT_8;
    return r * PACK_UPSCALE;
}

// The ground point (x, z) at the centre of the map.
uniform vec2 u_shadowmap_center;

vec2 shadowmap_vt(vec3 pos) {
    vec2 g = pos.xz - LIGHT_DIRECTION.xz * pos.y / LIGHT_DIRECTION.y;
    g -= u_shadowmap_center;
    vec2 p = g / u_shadow_coverage;
    // A program that only ever reads unwarped maps defines SHADOW_MAP_UNWARPED
    // and skips the warp's work, which is then never used.
#ifndef SHADOW_MAP_UNWARPED
    if (u_shadowmap_exp > 0.5) {
        float l = length(p);
        // The centre itself stays at the centre texel instead of 0 / 0.
        if (l > 0.0) {
            p = p / l * pow(l, 0.4);
        }
    }
#endif
    return p * 0.5 + 0.5;
}

vec4 shadowmap_position(vec3 pos) {
    return vec4(shadowmap_vt(pos) * 2.0 - 1.0, 2.0 * (pos.y + 1.0) / SHADOW_Y_COVERAGE - 1.0, 1.0);
}

float shadow_value(vec3 pos) {
    return (pos.y + 1.0) / SHADOW_Y_COVERAGE * 0.5 + 0.5;
}

vec4 shadowmap_fragcolor(vec3 pos) {
    return pack4(shadow_value(pos));
}

// Code 0 is an empty texel; the bias of 1e-3 is 0.2 units of height.
bool shadow(vec3 pos, sampler2D map) {
    float m = unpack4(texture2D(map, shadowmap_vt(pos)));
    return m > 1e-5 && m > shadow_value(pos) + 1e-3;
}

float get_light_shadow(vec3 pos, vec3 n, sampler2D map) {
    float light = shadow(pos, map) ? 0.0 : get_light_value(n);
    return light * (1.0 - AMBIENT_LIGHT) + AMBIENT_LIGHT;
}
)glsl";

// The mapping in this text must agree with map_reach, which repeats the ground projection (x - y,
// z + 2y) and the warp t·|p|^-0.6 on the CPU; otherwise region clears would miss texels that
// casters write.
void register_shader_include(vistrel::shader_lib::ShaderLib& shaders) {
  shaders.add(shader_include_name, shader_include_source);
}

}  // namespace rovanta_fancy_renderer
