#pragma once
// Text that reacts to the mouse; its text is shared with its owner.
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
  // A press counts where it happens: the hover flag of an earlier move may be
  // stale (the layout moves with the window, and a press can come without a move).
  bool handle_event(const Event& event) override {
    namespace ev = vistrel::window::events;
    if (const auto* move = std::get_if<ev::MouseMove>(&event)) {
      hovered_ = inside(position_, move->position);
    } else if (const auto* down = std::get_if<ev::MouseDown>(&event)) {
      if (inside(position_, down->position)) {
        on_click_();
        return true;
      }
    }
    return false;
  }

  const Rect& position() const { return position_; }
  bool hovered() const { return hovered_; }

 private:
  std::shared_ptr<std::string> text_;
  float align_;
  OnClick on_click_;
  Rect position_ = unit_rect;
  bool hovered_ = false;
};

}  // namespace rovanta_abstract_renderer::ui
