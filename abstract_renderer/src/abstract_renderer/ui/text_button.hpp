/*
 * A clickable text. The hover flag kept by clicked picks the tint, and a press inside the row runs
 * the callback and consumes the event.
 */
#pragma once
// Text that reacts to the mouse; its text is shared with its owner.
#include "abstract_renderer/ui/click.hpp"
#include "abstract_renderer/ui/label.hpp"

#include <memory>
#include <string>

namespace rovanta_abstract_renderer::ui {

class TextButton final : public Widget {
 public:
  TextButton(std::shared_ptr<std::string> text, float align, OnClick on_click)
      : text_(std::move(text)), align_(align), on_click_(std::move(on_click)) {}

  void update_position(Rect p) override { position_ = p; }
  void draw(Painter& painter) override { draw_text(painter, *text_, position_, align_, hovered_ ? highlight : plain); }
  bool handle_event(const Event& event) override {
    if (!clicked(event, position_, hovered_)) return false;
    on_click_();
    return true;
  }

  const Rect& position() const { return position_; }
  bool hovered() const { return hovered_; }

 private:
  // The string is shared with the owner, so changing it changes what the next draw shows without
  // rebuilding the button.
  std::shared_ptr<std::string> text_;
  float align_;
  OnClick on_click_;
  Rect position_ = unit_rect;
  bool hovered_ = false;
};

}  // namespace rovanta_abstract_renderer::ui
