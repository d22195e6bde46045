#pragma once
// The retained widget set of the viewer's controls. Rectangles are window
// pixels from the bottom left, laid out again every frame.
#include "abstract_renderer/team_colors.hpp"
#include "abstract_renderer/ui/painter.hpp"
#include "geom/rect.hpp"
#include "vistrel/window/events.hpp"

#include <functional>
#include <memory>

namespace rovanta_abstract_renderer::ui {

using Event = vistrel::window::events::Event;
using Rect = geom::Rect<float>;
using Color = color::Color<float>;

// The neutral team colour.
inline constexpr Color highlight = team_colors::neutral;
inline constexpr Color plain{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color label_grey{0.5f, 0.5f, 0.5f, 1.0f};

// Height of one panel row, and the inset of text in a row.
inline constexpr float row_height = 16.0f;
inline constexpr float text_inset = 16.0f;
// Buttons and the timeline keep this far from their rectangle's edges.
inline constexpr float control_inset = 8.0f;

class Widget {
 public:
  virtual ~Widget() = default;
  virtual void update_position(Rect position) = 0;
  virtual void update(double /*delta_time*/) {}
  virtual void draw(Painter& painter) = 0;
  // True when the event was used and goes no further.
  virtual bool handle_event(const Event& /*event*/) { return false; }
};

using OnClick = std::function<void()>;
using OnChange = std::function<void(double)>;

// Left and bottom edges inside, right and top outside.
inline bool inside(const Rect& rect, geom::Vec2<double> point) {
  return rect.contains({static_cast<float>(point.x), static_cast<float>(point.y)});
}

inline Rect inset(const Rect& rect, float by) {
  return {{rect.bottom_left.x + by, rect.bottom_left.y + by}, {rect.top_right.x - by, rect.top_right.y - by}};
}

inline constexpr Rect unit_rect{{0.0f, 0.0f}, {1.0f, 1.0f}};

}  // namespace rovanta_abstract_renderer::ui
