/*
 * Draws the scroll bar and takes its mouse input. handle_event reads presses and drags through
 * drag_input. set_from maps the x pixel into 0..1 and snaps it to step unless the host reports
 * left Alt held; it then stores the value and reports it to on_change. draw shows the track and a
 * handle at the stored value.
 */
#include "abstract_renderer/ui/scrollbar.hpp"

#include "abstract_renderer/ui/track.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace rovanta_abstract_renderer::ui {

namespace ev = vistrel::window::events;

namespace {

draw_2d::Vertex at(float x, float y) { return draw_2d::Vertex::from(geom::Vec2<float>{x, y}); }

}  // namespace

// Two fans through the 2D context, each from its bottom-left corner.
void Scrollbar::draw(Painter& painter) {
  const float left = position_.bottom_left.x, right = position_.top_right.x;
  const Color color = hovered_ ? highlight : plain;
  const Rect t = track_rect(position_);
  const std::array track{at(t.bottom_left.x, t.bottom_left.y), at(t.bottom_left.x, t.top_right.y),
                         at(t.top_right.x, t.top_right.y), at(t.top_right.x, t.bottom_left.y)};
  painter.shape(track, color, rastel::draw::DrawMode::triangle_fan());
  // The x passed runs from left+5 at 0 to right-5 at 1, the inverse of set_from. On a bar from 0
  // to 110, value 0.5 gives 55.
  const Rect h = handle_rect(position_, (right - left - 10.0f) * static_cast<float>(value_) + left + 5.0f);
  const std::array handle{at(h.bottom_left.x, h.bottom_left.y), at(h.top_right.x, h.bottom_left.y),
                          at(h.top_right.x, h.top_right.y), at(h.bottom_left.x, h.top_right.y)};
  painter.shape(handle, color, rastel::draw::DrawMode::triangle_fan());
}

void Scrollbar::set_from(float x) {
  const float left = position_.bottom_left.x, right = position_.top_right.x;
  double v = static_cast<double>((x - left - 5.0f) / (right - left - 10.0f));
  // A bar narrower than its handle divides by zero or less: NaN goes to 0 with the negatives.
  v = !(v >= 0.0) ? 0.0 : std::min(1.0, v);
  // Snapping comes after clamping: with step 0.25, 0.6 becomes 0.5. A step of 0 or less turns
  // snapping off.
  if (!host_->is_key_pressed(ev::Key::LAlt) && step_ > 0.0) v = std::round(v / step_) * step_;
  value_ = v;
  on_change_(v);
}

bool Scrollbar::handle_event(const Event& event) {
  const DragInput input = drag_input(event, position_, dragging_, hovered_);
  if (input.x) set_from(static_cast<float>(*input.x));
  return input.used;
}

}  // namespace rovanta_abstract_renderer::ui
