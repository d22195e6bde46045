/*
 * Lays out, updates, draws and routes events for a column of child widgets. update_position sets
 * the panel height from the row count and gives each child an equal slice, with the first child at
 * the top. draw paints a translucent black background before the children, and handle_event stops
 * at the first child that consumes the event.
 */
#include "abstract_renderer/ui/container.hpp"

namespace rovanta_abstract_renderer::ui {

void Container::update_position(Rect p) {
  // With no children n is 0: the panel collapses to zero height and the loop never runs, so height
  // / n is never computed.
  const float n = static_cast<float>(children_.size());
  p.top_right.y = p.bottom_left.y + row_height * n;
  position_ = p;
  const float top = p.top_right.y;
  const float height = p.top_right.y - p.bottom_left.y;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    // Example: with a bottom at 100 and three rows of height h, child 0 gets 100+2h to 100+3h and
    // child 2 gets 100 to 100+h.
    const float y_hi = top - static_cast<float>(i) * height / n;
    const float y_lo = y_hi - height / n;
    children_[i]->update_position(Rect::from_corners({p.bottom_left.x, y_lo}, {p.top_right.x, y_hi}));
  }
}

void Container::update(double delta_time) {
  for (auto& child : children_) child->update(delta_time);
}

std::vector<draw_2d::Vertex> Container::background(const Rect& p) {
  const color::Color<float> w{1.0f, 1.0f, 1.0f, 1.0f};
  const color::Color<float> t{1.0f, 1.0f, 1.0f, 0.0f};
  const float x0 = p.bottom_left.x, y0 = p.bottom_left.y, x1 = p.top_right.x, y1 = p.top_right.y;
  // The body reaches 16 pixels below the bottom edge, to yb. y0f equals y0, so the left fade stops
  // at the panel's bottom edge, and the last triangle bevels from there down to yb.
  const float yb = y0 - 16.0f;
  const float y0f = yb + 16.0f;
  return {
      {{x0, yb}, w},        {{x0, y1}, w},         {{x1, y1}, w},         // body
      {{x0, yb}, w},        {{x1, y1}, w},         {{x1, yb}, w},         // body
      {{x0, y1}, w},        {{x0 - 16, y1}, t},    {{x0, y1 + 16}, t},    // top-left corner
      {{x0, y1}, w},        {{x0, y1 + 16}, t},    {{x1, y1 + 16}, t},    // top
      {{x0, y1}, w},        {{x1, y1 + 16}, t},    {{x1, y1}, w},         // top
      {{x0, y1}, w},        {{x0 - 16, y1}, t},    {{x0 - 16, y0f}, t},   // left
      {{x0, y1}, w},        {{x0 - 16, y0f}, t},   {{x0, yb}, w},         // left, bevelled
  };
}

void Container::draw(Painter& painter) {
  const auto vertices = background(position_);
  painter.shape(vertices, {0.0f, 0.0f, 0.0f, 0.8f}, rastel::draw::DrawMode::triangles());
  for (auto& child : children_) child->draw(painter);
}

bool Container::handle_event(const Event& event) {
  for (auto& child : children_) {
    if (child->handle_event(event)) return true;
  }
  return false;
}

}  // namespace rovanta_abstract_renderer::ui
