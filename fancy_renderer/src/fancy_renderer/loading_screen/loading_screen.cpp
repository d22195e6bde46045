/*
 * Draws the loading screen from two programs and one four-corner buffer. The background, logo and
 * spinning ball go through the image program; the progress bar's two rectangles go through the bar
 * program; then the text is drawn. The layout numbers come from plan.hpp, and update() and
 * update_progress() only store the time and progress that draw() reads.
 */
#include "fancy_renderer/loading_screen/loading_screen.hpp"

#include "abstract_renderer/compile_or_stop.hpp"

#include "fancy_renderer/loading_screen/plan.hpp"
#include "fancy_renderer/shadow/shadow_material.hpp"

#include "rastel/draw/draw.hpp"
#include "vistrel/context.hpp"

namespace rovanta_fancy_renderer::loading_screen {

// a_pos times u_texture_size gives pixel offsets from the image centre. u_pos shifts by more
// pixels in the same space, and u_size turns the result into clip units. The image turns about its
// centre by u_rotation radians, counter-clockwise for positive values.
const std::string_view image_shader_source = R"glsl(varying vec2 v_vt;
#ifdef VERTEX_SHADER
attribute vec2 a_pos;
uniform vec2 u_pos;
uniform vec2 u_size;
uniform vec2 u_texture_size;
uniform float u_rotation;
void main() {
    // Images are stored top row first.
    v_vt = a_pos * 0.5 + 0.5;
    v_vt.y = 1.0 - v_vt.y;
    float c = cos(u_rotation);
    float s = sin(u_rotation);
    vec2 rotated = vec2(a_pos.x * c - a_pos.y * s, a_pos.x * s + a_pos.y * c);
    gl_Position = vec4((rotated * u_texture_size + u_pos) * u_size, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT_SHADER
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_vt);
}
#endif
)glsl";

// Pixel coordinates, with the origin at the framebuffer's bottom-left, become clip space through
// 2p/size - 1: u_pos is the rectangle's centre and u_size its half-size.
const std::string_view bar_shader_source = R"glsl(#ifdef VERTEX_SHADER
attribute vec2 a_pos;
uniform vec2 u_pos;
uniform vec2 u_size;
uniform ivec2 u_framebuffer_size;
void main() {
    gl_Position = vec4(2.0 * (a_pos * u_size + u_pos) / vec2(u_framebuffer_size) - 1.0, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT_SHADER
uniform vec4 u_color;
void main() {
    gl_FragColor = u_color;
}
#endif
)glsl";

// engine_ holds the engine context for as long as the screen exists. square_'s corners are listed
// in fan order around the quad.
LoadingScreen::LoadingScreen(const EngineServices& gpu, Assets assets,
                             const rovanta_abstract_renderer::ui::texts::Texts& texts)
    : engine_(gpu.engine),
      assets_(std::move(assets)),
      image_program_(
          rovanta_abstract_renderer::compile_or_stop(*gpu.shaders, image_shader_source, "loading screen image")),
      bar_program_(rovanta_abstract_renderer::compile_or_stop(*gpu.shaders, bar_shader_source, "loading screen bar")),
      square_(rastel::VertexBuffer<Vertex>::new_static(gpu.gl, {{{-1, -1}}, {{-1, 1}}, {{1, 1}}, {{1, -1}}})),
      font_(gpu.font),
      text_(texts.loading) {}

void LoadingScreen::draw(rastel::Framebuffer& framebuffer) {
  using rastel::uniform::uniform;
  using rastel::uniform::uniform_ref;
  const auto fb_size = framebuffer.get_size();
  const geom::Vec2<float> window{static_cast<float>(fb_size.x), static_cast<float>(fb_size.y)};
  auto size_of = [](const rastel::Texture2d& t) {
    const auto s = t.get_size();
    return geom::Vec2<float>{static_cast<float>(s.x), static_cast<float>(s.y)};
  };
  // All three images use the background's scale, so the logo and ball keep their size relative to
  // the background at any window shape.
  const geom::Vec2<float> scale = cover_scale(window, size_of(assets_.background));
  const auto fan = rastel::draw::DrawMode::triangle_fan();
  rastel::draw::DrawParameters blended;
  blended.blend_mode = rastel::draw::BlendMode::Alpha;

  auto image = [&](const rastel::Texture2d& texture, geom::Vec2<float> texture_size, geom::Vec2<float> pos,
                   float rotation, const rastel::draw::DrawParameters& parameters) {
    // The image lambda passes the same square and cover scale each time; it varies only the
    // texture, its pixel size, its offset, its rotation and the blending.
    rastel::draw::draw(framebuffer, image_program_, fan, square_,
                       std::make_tuple(uniform("u_pos", pos), uniform("u_texture_size", texture_size),
                                       uniform("u_size", scale), uniform_ref("u_texture", texture),
                                       uniform("u_rotation", rotation)),
                       parameters);
  };
  // The background is drawn first and unblended. Its cover scale makes it fill the whole window,
  // so it replaces the previous frame's contents before the blended images go on top.
  image(assets_.background, size_of(assets_.background), {0, 0}, 0.0f, {});
  image(assets_.logo, size_of(assets_.logo), {0, 0}, 0.0f, blended);
  // The ball is drawn at 1/2.6 of its pixel size, 180 background pixels left of centre, and turns
  // clockwise by one radian per unit of accumulated time_.
  image(assets_.ball, size_of(assets_.ball) / 2.6f, {-180, 0}, static_cast<float>(-time_), blended);

  const std::string& text = text_;
  // The text is measured at size 32, the size it is drawn at, so the bar comes out exactly as wide
  // as the text.
  const auto box = font_->measure(text, 32.0f);
  const float text_width = box.top_right.x - box.bottom_left.x;
  const ProgressBar bar = progress_bar(window, text_width, static_cast<float>(progress_));
  auto rect = [&](const BarRect& r, color::Color<float> colour) {
    rastel::draw::draw(framebuffer, bar_program_, fan, square_,
                       std::make_tuple(uniform("u_framebuffer_size", fb_size), uniform("u_pos", r.center),
                                       uniform("u_size", r.half_size), uniform("u_color", colour)),
                       rastel::draw::DrawParameters{});
  };
  // The fill is drawn after the track so that it covers the track's left part.
  rect(bar.track, {1, 1, 1, 1});
  rect(bar.fill, {0, 0, 0, 1});
  font_->draw_aligned(framebuffer, text, {window.x - 32.0f, 32.0f}, 1.0f, 32.0f, {0, 0, 0, 1});
}

}  // namespace rovanta_fancy_renderer::loading_screen
