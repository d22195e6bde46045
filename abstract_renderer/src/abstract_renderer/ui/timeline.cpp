/*
 * Draws the timeline and turns mouse input into a requested fraction. handle_event reads presses
 * and drags through drag_input and stores fraction(x) in change_, which the owner collects through
 * change(). draw paints the track and a handle placed at time_ through Painter::rect.
 */
#include "abstract_renderer/ui/timeline.hpp"

#include "abstract_renderer/ui/track.hpp"

#include <algorithm>
#include <variant>

namespace rovanta_abstract_renderer::ui {

namespace ev = vistrel::window::events;

// GLSL 1.00 has no vec2 / ivec2: the size is converted first.
const std::string_view timeline::program_source =
    "#ifdef VERTEX_SHADER\n"
    "attribute vec2 a_pos;\n"
    "uniform ivec2 u_framebuffer_size;\n"
    "uniform vec2 u_bottom_left;\n"
    "uniform vec2 u_top_right;\n"
    "void main() {\n"
    "    vec2 pos = a_pos * (u_top_right - u_bottom_left) + u_bottom_left;\n"
    "    gl_Position = vec4(pos / vec2(u_framebuffer_size) * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT_SHADER\n"
    "uniform vec4 u_color;\n"
    "void main() {\n"
    "    gl_FragColor = u_color;\n"
    "}\n"
    "#endif\n";

Rect Timeline::track() const { return track_rect(position_); }

Rect Timeline::handle() const {
  const float left = position_.bottom_left.x, right = position_.top_right.x;
  // The handle's x runs from left+5 at time 0 to right-5 at time 1. On a track from 0 to 110, time
  // 0.5 gives 55.
  return handle_rect(position_, (right - left - 10.0f) * static_cast<float>(time_) + (left + 5.0f));
}

void Timeline::draw(Painter& painter) {
  const Color color = hovered_ ? highlight : plain;
  painter.rect(track(), color);
  painter.rect(handle(), color);
}

double Timeline::fraction(double x) const {
  const double left = position_.bottom_left.x, right = position_.top_right.x;
  // Example: x 50 on a timeline from 0 to 200 gives 0.25, and any x past the right edge clamps to
  // 1.
  const double f = (x - left) / (right - left);
  // A collapsed timeline (a tiny window) gives NaN: treat it as the start.
  return !(f >= 0.0) ? 0.0 : std::min(1.0, f);
}

bool Timeline::handle_event(const Event& event) {
  const DragInput input = drag_input(event, position_, dragging_, hovered_);
  if (input.x) change_ = fraction(*input.x);
  // Moving over the timeline never reaches the camera.
  return input.used || (std::holds_alternative<ev::MouseMove>(event) && hovered_);
}

}  // namespace rovanta_abstract_renderer::ui
