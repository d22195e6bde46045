#pragma once
// How the buttons, image or text, read the mouse: a move sets the hover flag,
// a press inside the rectangle is a click.
#include "abstract_renderer/ui/widget.hpp"

#include <variant>

namespace rovanta_abstract_renderer::ui {

// True for a press inside `position`. A press counts where it happens: the
// hover flag of an earlier move may be stale (the layout moves with the
// window, and a press can come without a move).
inline bool clicked(const Event& event, const Rect& position, bool& hovered) {
  namespace ev = vistrel::window::events;
  if (const auto* move = std::get_if<ev::MouseMove>(&event)) {
    hovered = inside(position, move->position);
    return false;
  }
  const auto* down = std::get_if<ev::MouseDown>(&event);
  return down != nullptr && inside(position, down->position);
}

}  // namespace rovanta_abstract_renderer::ui
