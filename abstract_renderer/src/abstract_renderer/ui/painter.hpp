#pragma once
// What the widgets draw with. Widgets work out their shapes as plain data and
// hand them here; the GL painter draws them, a test painter records them.
#include "abstract_renderer/draw_2d/draw_2d.hpp"
#include "color/color.hpp"
#include "geom/rect.hpp"

#include <span>
#include <string_view>

namespace rovanta_abstract_renderer::ui {

// The button images, in the asset set's order.
enum class Image { Fullscreen, Settings, Play, Pause, Help };

class Painter {
 public:
  virtual ~Painter() = default;
  // Flat shapes through the 2D drawing context (vertex colour times `color`).
  virtual void shape(std::span<const draw_2d::Vertex> vertices, color::Color<float> color,
                     rastel::draw::DrawMode mode) = 0;
  // A filled rectangle (the timeline's track and handle).
  virtual void rect(geom::Rect<float> rect, color::Color<float> color) = 0;
  // A button image stretched over the rectangle, tinted by `color`.
  virtual void image(Image image, geom::Rect<float> rect, color::Color<float> color) = 0;
  // Text on the baseline at `position`, shifted left by `align` times its width.
  virtual void text(std::string_view text, geom::Vec2<float> position, float align, float size,
                    color::Color<float> color) = 0;
};

}  // namespace rovanta_abstract_renderer::ui
