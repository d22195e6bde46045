/*
 * Draws the score board overlay. embedded_fonts loads the four faces. The UI keeps them with the
 * eleven textures, one quad buffer and the overlay program. Either draw renders a list of steps in
 * order, images through the overlay shader and texts through their font. The first draw plans the
 * steps from the view, using the running time that update accumulates for the badges' spin.
 */
#include "fancy_renderer/ui/ui.hpp"

#include "abstract_renderer/compile_or_stop.hpp"

#include "fancy_renderer/fonts.hpp"

#include "fancy_renderer/shadow/shadow_material.hpp"

#include "rastel/draw/draw.hpp"

#include "logging/fatal.hpp"

#include <span>
#include <variant>

namespace rovanta_fancy_renderer::ui {

// Images at their own pixel size: the pivot (a fraction of the image) lands on
// the anchor (a fraction of the framebuffer) plus the offset, turned about the
// pivot; only the horizontal segment of the image is shown.
const std::string_view overlay_shader_source = R"glsl(varying vec2 v_vt;
#ifdef VERTEX_SHADER
attribute vec2 a_pos;
uniform vec2 u_size;
uniform vec2 u_origin;
uniform vec2 u_offset;
uniform vec2 u_framebuffer_size;
uniform vec2 u_align;
uniform float u_rotation;
void main() {
  v_vt = vec2(a_pos.x, 1.0 - a_pos.y);
  vec2 p = (a_pos - u_origin) * u_size;
  float c = cos(u_rotation);
  float s = sin(u_rotation);
  p = vec2(p.x * c - p.y * s, p.x * s + p.y * c);
  vec2 pixel = u_framebuffer_size * u_align + p + u_offset;
  gl_Position = vec4(pixel / u_framebuffer_size * 2.0 - 1.0, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT_SHADER
uniform sampler2D u_texture;
uniform vec2 u_segment;
uniform float u_alpha;
void main() {
  if (v_vt.x < u_segment.x || v_vt.x > u_segment.y) discard;
  vec4 color = texture2D(u_texture, v_vt);
  gl_FragColor = vec4(color.rgb, color.a * u_alpha);
}
#endif
)glsl";

Fonts embedded_fonts(const EngineServices& gpu) {
  // Each font gets its own copy of the embedded bytes; a load failure ends the program with the
  // role named in the message.
  const auto load = [&](std::span<const std::uint8_t> data, std::string_view role) {
    auto font = vistrel::font::Font::create_with(gpu.gl, *gpu.shaders, std::vector<std::uint8_t>(data.begin(), data.end()));
    if (!font) logging::fatal("Failed to load the score board's " + std::string(role) + " font", font.error().display());
    return std::make_shared<vistrel::font::Font>(std::move(*font));
  };
  // Braced in the order of the Fonts fields: names, timer, labels, scores.
  return {load(fonts::names(), "names"), load(fonts::timer(), "timer"), load(fonts::labels(), "label"),
          load(fonts::scores(), "score")};
}

// Only a pointer to texts is kept, so the texts must outlive the UI; members initialise in
// declaration order, matching this list.
UI::UI(const EngineServices& gpu, Assets assets, Fonts fonts, const rovanta_abstract_renderer::ui::texts::Texts& texts)
    : texts_(&texts),
      quad_(rastel::VertexBuffer<Vertex>::new_static(gpu.gl,
                                                     rovanta_abstract_renderer::unit_quad::unit_square<"a_pos">())),
      fonts_(std::move(fonts)),
      program_(rovanta_abstract_renderer::compile_or_stop(*gpu.shaders, overlay_shader_source, "score board")),
      assets_(std::move(assets)) {}

// Each Image value maps to its own texture; the trailing return is reached only for a value
// outside the enum.
const rastel::Texture2d& UI::texture(Image image) const {
  switch (image) {
    case Image::BoardBackground: return assets_.board_background;
    case Image::GaugeFrame: return assets_.gauge_frame;
    case Image::GaugeEmptyLine: return assets_.gauge_empty_line;
    case Image::GaugeFullLine: return assets_.gauge_full_line;
    case Image::GreenGoalBanner: return assets_.green_goal_banner;
    case Image::OrangeGoalBanner: return assets_.orange_goal_banner;
    case Image::GreenBadge: return assets_.green_badge;
    case Image::OrangeBadge: return assets_.orange_badge;
    case Image::DigitOne: return assets_.digit_one;
    case Image::DigitTwo: return assets_.digit_two;
    case Image::DigitThree: return assets_.digit_three;
  }
  return assets_.board_background;
}

// Same mapping for faces; the fallback is the names font.
vistrel::font::Font& UI::font(Face face) const {
  switch (face) {
    case Face::Names: return *fonts_.names;
    case Face::Timer: return *fonts_.timer;
    case Face::Label: return *fonts_.labels;
    case Face::Score: return *fonts_.scores;
  }
  return *fonts_.names;
}

void UI::draw_image(rastel::Framebuffer& framebuffer, const ImageStep& step, geom::Vec2<float> size) {
  using rastel::uniform::uniform;
  using rastel::uniform::uniform_ref;
  const rastel::Texture2d& image = texture(step.image);
  // The texture's pixel size becomes u_size, so each image is drawn at its own size, scaled by
  // nothing.
  const auto image_size = image.get_size();
  rastel::draw::DrawParameters parameters;
  // Alpha blending lets the board show through transparent texels and applies the step's fade.
  parameters.blend_mode = rastel::draw::BlendMode::Alpha;
  rastel::draw::draw(framebuffer, program_, rastel::draw::DrawMode::triangle_fan(), quad_,
                     rastel::uniform::set(uniform("u_size", geom::Vec2<float>{float(image_size.x), float(image_size.y)}),
                                          uniform("u_origin", step.pivot), uniform("u_offset", step.offset),
                                          uniform("u_framebuffer_size", size), uniform("u_align", step.anchor),
                                          uniform("u_rotation", step.rotation), uniform_ref("u_texture", image),
                                          uniform("u_segment", step.segment), uniform("u_alpha", step.alpha)),
                     parameters);
}

void UI::draw(rastel::Framebuffer& framebuffer, const rovanta_model::client_view::Rules& rules,
              const rovanta_model::render_view::Game& view, const rovanta_abstract_renderer::CameraMode& camera_mode,
              const rovanta_abstract_renderer::PlayerNames& names) {
  const auto pixels = framebuffer.get_size();
  const geom::Vec2<float> size{float(pixels.x), float(pixels.y)};
  // PlanInput is filled in field order; its references point at the caller's objects and are used
  // only during this plan call.
  draw(framebuffer, plan({rules.max_tick_count, view, camera_mode, names, *texts_, running_time_, size}));
}

void UI::draw(rastel::Framebuffer& framebuffer, const std::vector<Step>& steps) {
  const auto pixels = framebuffer.get_size();
  // Positions in the steps are not rescaled: steps planned for another size land misplaced.
  const geom::Vec2<float> size{float(pixels.x), float(pixels.y)};
  for (const Step& step : steps) {
    // Step has only two alternatives, so anything that is not an ImageStep is a TextStep.
    if (const auto* image = std::get_if<ImageStep>(&step)) {
      draw_image(framebuffer, *image, size);
    } else {
      const auto& text = std::get<TextStep>(step);
      // Alignment 0.5 centres the text on its x, as TextStep describes.
      font(text.face).draw_aligned(framebuffer, text.text, text.position, 0.5f, text.size, text.color);
    }
  }
}

}  // namespace rovanta_fancy_renderer::ui
