#pragma once
// A value from 0 to 1 on a thin track with a 10-pixel handle, snapped to steps
// unless the left Alt key is held.
#include "abstract_renderer/host.hpp"
#include "abstract_renderer/ui/widget.hpp"

namespace rovanta_abstract_renderer::ui {

class Scrollbar final : public Widget {
 public:
  Scrollbar(std::shared_ptr<Host> host, double value, OnChange on_change, double step)
      : host_(std::move(host)), value_(value), step_(step), on_change_(std::move(on_change)) {}

  void update_position(Rect p) override { position_ = p; }
  void draw(Painter& painter) override;
  bool handle_event(const Event& event) override;

  double value() const { return value_; }
  bool dragging() const { return dragging_; }
  bool hovered() const { return hovered_; }
  const Rect& position() const { return position_; }

 private:
  void set_from(float x);

  std::shared_ptr<Host> host_;
  double value_;
  double step_;
  OnChange on_change_;
  Rect position_ = unit_rect;
  bool dragging_ = false;
  bool hovered_ = false;
};

}  // namespace rovanta_abstract_renderer::ui
