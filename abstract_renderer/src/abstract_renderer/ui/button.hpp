#pragma once
// A square image that reacts to the mouse; with an alternate image shown while
// a shared flag is set (play while paused).
#include "abstract_renderer/ui/widget.hpp"
#include "rastel/vertex/buffer.hpp"

#include <optional>
#include <string_view>
#include <utility>

namespace rovanta_abstract_renderer::ui {

namespace button {
struct Vertex {
  geom::Vec2<float> a_pos;
};
inline auto vertex_record(rastel::vertex::Tag<Vertex>) {
  return rastel::vertex::record<Vertex>(rastel::vertex::field("a_pos", &Vertex::a_pos));
}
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
