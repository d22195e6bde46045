/*
 * Geometry and pointer handling shared by track widgets: the thin bar and the handle are derived
 * from the widget's rectangle, and drag_input reads each event against that rectangle. The caller
 * keeps the dragging and hovered flags and passes the same ones on every event, since they are the
 * only memory of a drag between calls.
 */
#include "abstract_renderer/ui/track.hpp"

#include <variant>

namespace rovanta_abstract_renderer::ui {

Rect track_rect(const Rect& position) {
  const float mid = (position.bottom_left.y + position.top_right.y) * 0.5f;
  // A tenth of the height on each side of the middle: for y from 0 to 48, mid is 24 and the track
  // runs from 19.2 to 28.8.
  const float h = (position.top_right.y - position.bottom_left.y) / 10.0f;
  return {{position.bottom_left.x, mid - h}, {position.top_right.x, mid + h}};
}

Rect handle_rect(const Rect& position, float centre_x) {
  return {{centre_x - 5.0f, position.bottom_left.y}, {centre_x + 5.0f, position.top_right.y}};
}

DragInput drag_input(const Event& event, const Rect& position, bool& dragging, bool& hovered) {
  namespace ev = vistrel::window::events;
  if (const auto* down = std::get_if<ev::MouseDown>(&event)) {
    if (!inside(position, down->position)) return {};
    dragging = true;
    return {true, down->position.x};
  }
  if (const auto* move = std::get_if<ev::MouseMove>(&event)) {
    hovered = inside(position, move->position);
    if (!dragging) return {};
    return {true, move->position.x};
  }
  if (std::holds_alternative<ev::MouseUp>(event) && dragging) {
    dragging = false;
    return {true, std::nullopt};
  }
  return {};
}

}  // namespace rovanta_abstract_renderer::ui
