/*
 * Implements the painter with GL. Shapes go to the shared 2D context. Rectangles and images
 * stretch a static unit square with the timeline or button program, and text goes to the frame's
 * font. begin must set the framebuffer before any draw call, because every method dereferences
 * framebuffer_.
 */
#include "abstract_renderer/ui/gl_painter.hpp"

#include "abstract_renderer/compile_or_stop.hpp"

#include "logging/fatal.hpp"
#include "rastel/draw/draw.hpp"

namespace rovanta_abstract_renderer::ui {

namespace {

// Alpha blending lets translucent colours and image alpha mix with what is already in the
// framebuffer; rect and image both use it.
rastel::draw::DrawParameters blended() {
  rastel::draw::DrawParameters parameters;
  parameters.blend_mode = rastel::draw::BlendMode::Alpha;
  return parameters;
}

}  // namespace

// Both programs compile once, here. Each one gets its own static unit square with attribute a_pos,
// which its vertex shader scales into the given pixel rectangle.
GlPainter::GlPainter(const rastel::SharedContext& gl, const vistrel::shader_lib::ShaderLib& shaders,
                     std::shared_ptr<draw_2d::Context> draw_2d, Assets assets)
    : draw_2d_(std::move(draw_2d)),
      timeline_program_(compile_or_stop(shaders, timeline::program_source, "timeline")),
      timeline_square_(rastel::VertexBuffer<timeline::Vertex>::new_static(gl, unit_quad::unit_square<"a_pos">())),
      button_program_(compile_or_stop(shaders, button::program_source, "button")),
      button_square_(rastel::VertexBuffer<button::Vertex>::new_static(gl, unit_quad::unit_square<"a_pos">())),
      assets_(std::move(assets)) {}

void GlPainter::shape(std::span<const draw_2d::Vertex> vertices, color::Color<float> color,
                      rastel::draw::DrawMode mode) {
  draw_2d_->draw(*framebuffer_, vertices, color, mode);
}

void GlPainter::rect(geom::Rect<float> rect, color::Color<float> color) {
  using rastel::uniform::uniform;
  // A triangle fan over the unit square's four corners fills the rectangle; the shader maps pixels
  // to clip space using the framebuffer size.
  rastel::draw::draw(*framebuffer_, timeline_program_, rastel::draw::DrawMode::triangle_fan(), timeline_square_,
                     std::make_tuple(uniform("u_color", color), uniform("u_framebuffer_size", framebuffer_->get_size()),
                                     uniform("u_bottom_left", rect.bottom_left), uniform("u_top_right", rect.top_right)),
                     blended());
}

const rastel::Texture2d& GlPainter::texture(Image image) const {
  switch (image) {
    case Image::Fullscreen: return assets_.fullscreen;
    case Image::Settings: return assets_.settings;
    case Image::Play: return assets_.play;
    case Image::Pause: return assets_.pause;
    case Image::Help: return assets_.help;
  }
  // Reached only for a value that is none of the five enumerators; the help image keeps a valid
  // reference returned.
  return assets_.help;
}

void GlPainter::image(Image image, geom::Rect<float> rect, color::Color<float> color) {
  using rastel::uniform::uniform;
  rastel::draw::draw(*framebuffer_, button_program_, rastel::draw::DrawMode::triangle_fan(), button_square_,
                     std::make_tuple(uniform("u_color", color), uniform("u_framebuffer_size", framebuffer_->get_size()),
                                     uniform("u_bottom_left", rect.bottom_left), uniform("u_top_right", rect.top_right),
                                     rastel::uniform::uniform_ref("u_texture", texture(image))),
                     blended());
}

void GlPainter::text(std::string_view text, geom::Vec2<float> position, float align, float size,
                     color::Color<float> color) {
  // If begin was given no font, text is skipped.
  if (font_ != nullptr) font_->draw_aligned(*framebuffer_, text, position, align, size, color);
}

}  // namespace rovanta_abstract_renderer::ui
