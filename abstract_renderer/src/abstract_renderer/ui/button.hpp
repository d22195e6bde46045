/*
 * Button shows an image, or an alternate image while a shared flag is set, and runs a click
 * callback. The parent's layout sets its rectangle through update_position, which is shrunk by
 * control_inset. clicked, called from handle_event, keeps the hover flag that draw uses to pick
 * the highlight tint. A press inside the rectangle runs on_click_ and consumes the event.
 */
#pragma once
// A square image that reacts to the mouse; with an alternate image shown while
// a shared flag is set (play while paused).
#include "abstract_renderer/ui/click.hpp"
#include "abstract_renderer/ui/widget.hpp"
#include "abstract_renderer/unit_quad.hpp"

#include <optional>
#include <string_view>
#include <utility>

namespace rovanta_abstract_renderer::ui {

namespace button {
using Vertex = unit_quad::Vertex<"a_pos">;
extern const std::string_view program_source;
}  // namespace button

class Button final : public Widget {
 public:
  using Alternate = std::pair<std::shared_ptr<bool>, Image>;

  Button(Image image, std::optional<Alternate> alternate, OnClick on_click)
      : image_(image), alternate_(std::move(alternate)), on_click_(std::move(on_click)) {}

  void update_position(Rect p) override { position_ = inset(p, control_inset); }
  void draw(Painter& painter) override { painter.image(shown_image(), position_, hovered_ ? highlight : plain); }
  bool handle_event(const Event& event) override {
    if (!clicked(event, position_, hovered_)) return false;
    on_click_();
    return true;
  }

  // The shared flag is read on every call, so flipping that bool elsewhere swaps the drawn image
  // on the next draw without touching the button.
  Image shown_image() const { return alternate_ && *alternate_->first ? alternate_->second : image_; }
  const Rect& position() const { return position_; }
  bool hovered() const { return hovered_; }

 private:
  Image image_;
  std::optional<Alternate> alternate_;
  OnClick on_click_;
  Rect position_ = unit_rect;
  bool hovered_ = false;
};

}  // namespace rovanta_abstract_renderer::ui
