#pragma once
// The playback position as a fraction of the stored match: a track with a
// 10-pixel handle; pressing or dragging asks for a new fraction.
#include "abstract_renderer/ui/widget.hpp"
#include "abstract_renderer/unit_quad.hpp"

#include <optional>
#include <string_view>

namespace rovanta_abstract_renderer::ui {

namespace timeline {
// The unit square the timeline's program stretches over a rectangle.
using Vertex = unit_quad::Vertex<"a_pos">;
extern const std::string_view program_source;
}  // namespace timeline

class Timeline final : public Widget {
 public:
  // Works on the rectangle moved in by 8 on every side.
  void update_position(Rect p) override { position_ = inset(p, control_inset); }
  void draw(Painter& painter) override;
  bool handle_event(const Event& event) override;

  void set_time(double time) { time_ = time; }
  // The fraction chosen with the mouse, if any; kept while a drag lasts,
  // otherwise forgotten once read.
  std::optional<double> change() {
    std::optional<double> result = change_;
    if (!dragging_) change_.reset();
    return result;
  }
  // The x pixel of the current time.
  float tick_pos() const {
    return position_.bottom_left.x + static_cast<float>(time_) * (position_.top_right.x - position_.bottom_left.x);
  }
  bool hovered() const { return hovered_; }
  bool dragging() const { return dragging_; }
  const Rect& position() const { return position_; }

  // Track and handle rectangles for a time.
  Rect track() const;
  Rect handle() const;

 private:
  double fraction(double x) const;

  std::optional<double> change_;
  double time_ = 0.0;
  Rect position_ = unit_rect;
  bool hovered_ = false;
  bool dragging_ = false;
};

}  // namespace rovanta_abstract_renderer::ui
