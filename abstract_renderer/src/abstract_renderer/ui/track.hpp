#pragma once
// What the scrollbar and the timeline share: a thin track across the middle of
// their rectangle with a 10-pixel handle on it, and the drag that moves it.
#include "abstract_renderer/ui/widget.hpp"

#include <optional>

namespace rovanta_abstract_renderer::ui {

// A fifth of the rectangle's height, centred on its middle, the whole width.
Rect track_rect(const Rect& position);
// Ten pixels wide around `centre_x`, the whole height. Each widget places the
// centre in its own order of operations, so its pixels stay as they were.
Rect handle_rect(const Rect& position, float centre_x);

struct DragInput {
  bool used = false;           // the event goes no further
  std::optional<double> x;     // a pointer x to take the value from
};

// A press inside starts a drag, every move while it lasts carries the pointer's
// x (even outside the rectangle), and the next release anywhere ends it. A
// move also sets the hover flag.
DragInput drag_input(const Event& event, const Rect& position, bool& dragging, bool& hovered);

}  // namespace rovanta_abstract_renderer::ui
