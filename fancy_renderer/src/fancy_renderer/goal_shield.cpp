/*
 * Draws the goal shield: a quad in the plane z = ±depth/2, spanning the goal's width and standing
 * on the floor up to the goal's height. Its texture is a banner whose alpha forms a soft ellipse,
 * with the text drawn over it once at construction. `shield_placement` decides from the view
 * whether the shield shows and on which side. `draw` blends it with the effect parameters, so it
 * is hidden by nearer bodies but writes no depth.
 */
#include "fancy_renderer/goal_shield.hpp"

#include "abstract_renderer/compile_or_stop.hpp"

#include "fancy_renderer/colors.hpp"
#include "fancy_renderer/shadow/shadow_material.hpp"

#include "rastel/draw/draw.hpp"

#include <algorithm>
#include <cmath>

namespace rovanta_fancy_renderer::goal_shield {

// `a_offset` spans [-1, 1]: x times the half goal width covers the whole width, and y is remapped
// to [0, 1] times the goal height so the shield rises from y = 0.
const std::string_view shield_shader_source = R"glsl(varying vec2 v_vt;
#ifdef VERTEX_SHADER
attribute vec2 a_offset;
uniform float u_pos;
uniform vec2 u_size;
uniform mat4 u_projection_matrix;
uniform mat4 u_view_matrix;
void main() {
    v_vt = a_offset * 0.5 + 0.5;
    // Seen from the field, the +z shield would read mirrored.
    if (u_pos > 0.0) {
        v_vt.x = 1.0 - v_vt.x;
    }
    vec4 position = vec4(a_offset.x * u_size.x, (a_offset.y * 0.5 + 0.5) * u_size.y, u_pos, 1.0);
    gl_Position = u_projection_matrix * u_view_matrix * position;
}
#endif
#ifdef FRAGMENT_SHADER
uniform sampler2D u_texture;
uniform vec4 u_color;
void main() {
    gl_FragColor = u_color * texture2D(u_texture, v_vt);
}
#endif
)glsl";

std::uint8_t banner_alpha(std::uint64_t x, std::uint64_t y) {
  // The offsets are normalised by the ellipse's half-axes. Example: texel (192, 64) gives dx = 0.5
  // and dy = 0, so e = 0.5 and the alpha is 63.
  const float dx = (static_cast<float>(x) - 128.0f) / 128.0f;
  const float dy = (static_cast<float>(y) - 64.0f) / 64.0f;
  const float e = 1.0f - std::sqrt(dx * dx + dy * dy);
  if (e < 0.0f) return 0;
  // At the centre e = 1, giving 127.5, which the cast truncates to 127.
  return static_cast<std::uint8_t>(std::min(1.0f, e) * 0.5f * 255.0f);
}

std::optional<ShieldPlacement> shield_placement(const rovanta_model::render_view::Game& view, double arena_depth) {
  // There is no shield without a reset count, or while that count is negative.
  if (!view.reset_ticks || *view.reset_ticks < 0) return std::nullopt;
  const float half = static_cast<float>(arena_depth * 0.5);
  // A ball exactly at z = 0 falls through to the -z goal in orange.
  if (view.ball.position.z > 0) return ShieldPlacement{half, colors::green};
  return ShieldPlacement{-half, colors::orange};
}

GoalShield::GoalShield(const EngineServices& gpu, const rovanta_model::client_view::Arena& arena, vistrel::font::Font& font,
                       std::string_view text)
    : quad_(rastel::VertexBuffer<Vertex>::new_static(gpu.gl,
                                                     rovanta_abstract_renderer::unit_quad::centred_square<"a_offset">())),
      program_(rovanta_abstract_renderer::compile_or_stop(*gpu.shaders, shield_shader_source, "goal shield")),
      banner_(rastel::Texture2d::new_with(gpu.gl, {banner_width, banner_height},
                                          [](geom::Vec2<std::uint64_t> p) {
                                            // Half a step up, so the texture's rounding down keeps the byte.
                                            const float a = (static_cast<float>(banner_alpha(p.x, p.y)) + 0.5f) / 255.0f;
                                            return color::Color<float>{1.0f, 1.0f, 1.0f, a};
                                          })),
      size_{static_cast<float>(arena.goal_width * 0.5), static_cast<float>(arena.goal_height)} {
  // The framebuffer is local, but it targets `banner_`, so the text lands in the texture over the
  // ellipse texels and stays there.
  rastel::Framebuffer target = rastel::Framebuffer::new_color(gpu.gl, banner_);
  font.draw_aligned(target, text, {128.0f, 44.0f}, 0.5f, 72.0f, {1.0f, 1.0f, 1.0f, 1.0f});
}

void GoalShield::draw(rastel::Framebuffer& framebuffer, const ShieldPlacement& placement,
                      const CameraUniforms& camera) const {
  using rastel::uniform::uniform;
  // A triangle fan over the four corners of the unit quad. The banner is passed by reference as
  // `u_texture`.
  rastel::draw::draw(framebuffer, program_, rastel::draw::DrawMode::triangle_fan(), quad_,
                     std::make_tuple(uniform("u_pos", placement.z), uniform("u_size", size_),
                                     uniform("u_color", placement.color), rastel::uniform::uniform_ref("u_texture", banner_),
                                     std::cref(camera)),
                     effect_parameters());
}

}  // namespace rovanta_fancy_renderer::goal_shield
