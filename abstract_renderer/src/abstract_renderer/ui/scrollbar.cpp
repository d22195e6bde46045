#include "abstract_renderer/ui/scrollbar.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace rovanta_abstract_renderer::ui {

namespace ev = vistrel::window::events;

void Scrollbar::draw(Painter& painter) {
  const float left = position_.bottom_left.x, right = position_.top_right.x;
  const float bottom = position_.bottom_left.y, top = position_.top_right.y;
  const float mid = (bottom + top) * 0.5f;
  const float h = (top - bottom) / 10.0f;
  const Color color = hovered_ ? highlight : plain;
  const std::array<draw_2d::Vertex, 4> track{draw_2d::Vertex::from(geom::Vec2<float>{left, mid - h}),
                                             draw_2d::Vertex::from(geom::Vec2<float>{left, mid + h}),
                                             draw_2d::Vertex::from(geom::Vec2<float>{right, mid + h}),
                                             draw_2d::Vertex::from(geom::Vec2<float>{right, mid - h})};
  painter.shape(track, color, rastel::draw::DrawMode::triangle_fan());
  const float cx = (right - left - 10.0f) * static_cast<float>(value_) + left + 5.0f;
  const std::array<draw_2d::Vertex, 4> handle{draw_2d::Vertex::from(geom::Vec2<float>{cx - 5.0f, bottom}),
                                              draw_2d::Vertex::from(geom::Vec2<float>{cx + 5.0f, bottom}),
                                              draw_2d::Vertex::from(geom::Vec2<float>{cx + 5.0f, top}),
                                              draw_2d::Vertex::from(geom::Vec2<float>{cx - 5.0f, top})};
  painter.shape(handle, color, rastel::draw::DrawMode::triangle_fan());
}

void Scrollbar::set_from(float x) {
  const float left = position_.bottom_left.x, right = position_.top_right.x;
  double v = static_cast<double>((x - left - 5.0f) / (right - left - 10.0f));
  // A bar narrower than its handle divides by zero or less: NaN goes to 0 with the negatives.
  v = !(v >= 0.0) ? 0.0 : std::min(1.0, v);
  if (!host_->is_key_pressed(ev::Key::LAlt) && step_ > 0.0) v = std::round(v / step_) * step_;
  value_ = v;
  on_change_(v);
}

bool Scrollbar::handle_event(const Event& event) {
  if (const auto* down = std::get_if<ev::MouseDown>(&event)) {
    if (!inside(position_, down->position)) return false;
    dragging_ = true;
    set_from(static_cast<float>(down->position.x));
    return true;
  }
  if (const auto* move = std::get_if<ev::MouseMove>(&event)) {
    hovered_ = inside(position_, move->position);
    if (!dragging_) return false;
    set_from(static_cast<float>(move->position.x));
    return true;
  }
  if (std::holds_alternative<ev::MouseUp>(event)) {
    if (!dragging_) return false;
    dragging_ = false;
    return true;
  }
  return false;
}

}  // namespace rovanta_abstract_renderer::ui
