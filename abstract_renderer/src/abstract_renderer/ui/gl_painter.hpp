#pragma once
// Draws the UI into a framebuffer: flat shapes through the shared 2D drawing
// context, the timeline's rectangles and the button images with their own
// programs over one unit square each, text with the frame's font.
#include "abstract_renderer/draw_2d/draw_2d.hpp"
#include "abstract_renderer/ui/assets.hpp"
#include "abstract_renderer/ui/button.hpp"
#include "abstract_renderer/ui/painter.hpp"
#include "abstract_renderer/ui/timeline.hpp"
#include "rastel/program.hpp"
#include "rastel/vertex/buffer.hpp"
#include "vistrel/font/font.hpp"
#include "vistrel/shader_lib/shader_lib.hpp"

#include <memory>

namespace rovanta_abstract_renderer::ui {

class GlPainter final : public Painter {
 public:
  // Programs that do not compile stop the program.
  GlPainter(const rastel::SharedContext& gl, const vistrel::shader_lib::ShaderLib& shaders,
            std::shared_ptr<draw_2d::Context> draw_2d, Assets assets);

  // The target and font of the frame being drawn; both must outlive the frame.
  void begin(rastel::Framebuffer& framebuffer, vistrel::font::Font* font) {
    framebuffer_ = &framebuffer;
    font_ = font;
  }

  void shape(std::span<const draw_2d::Vertex> vertices, color::Color<float> color,
             rastel::draw::DrawMode mode) override;
  void rect(geom::Rect<float> rect, color::Color<float> color) override;
  void image(Image image, geom::Rect<float> rect, color::Color<float> color) override;
  void text(std::string_view text, geom::Vec2<float> position, float align, float size,
            color::Color<float> color) override;

 private:
  const rastel::Texture2d& texture(Image image) const;

  std::shared_ptr<draw_2d::Context> draw_2d_;
  rastel::Program timeline_program_;
  rastel::VertexBuffer<timeline::Vertex> timeline_square_;
  rastel::Program button_program_;
  rastel::VertexBuffer<button::Vertex> button_square_;
  Assets assets_;
  rastel::Framebuffer* framebuffer_ = nullptr;
  vistrel::font::Font* font_ = nullptr;
};

}  // namespace rovanta_abstract_renderer::ui
