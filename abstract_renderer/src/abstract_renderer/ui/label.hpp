#pragma once
// Grey text filling its row's height.
#include "abstract_renderer/ui/widget.hpp"

#include <string>

namespace rovanta_abstract_renderer::ui {

class Label final : public Widget {
 public:
  Label(std::string text, float align) : text_(std::move(text)), align_(align) {}

  // The text starts 16 pixels in from the left edge.
  void update_position(Rect p) override {
    p.bottom_left.x += text_inset;
    position_ = p;
  }
  void draw(Painter& painter) override;

  const Rect& position() const { return position_; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  float align_;
  Rect position_ = unit_rect;
};

// Text of the row's height with its anchor at `align` of the width, baseline at the bottom.
void draw_text(Painter& painter, std::string_view text, const Rect& position, float align, Color color);

}  // namespace rovanta_abstract_renderer::ui
