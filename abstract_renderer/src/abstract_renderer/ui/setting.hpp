/*
 * Pairs a label with one control widget in a row. Layout sets both parts, draw paints the label
 * and then the control, and updates and events go only to the control.
 */
#pragma once
// A labelled row: the name right-aligned in the left 60 %, the control in the right 40 %.
#include "abstract_renderer/ui/label.hpp"

namespace rovanta_abstract_renderer::ui {

class Setting final : public Widget {
 public:
  // The name gets a colon appended and is right-aligned, with align 1.
  Setting(const std::string& name, std::unique_ptr<Widget> child) : label_(name + ":", 1.0f), child_(std::move(child)) {}

  void update_position(Rect p) override {
    const float left = p.bottom_left.x, right = p.top_right.x, bottom = p.bottom_left.y, top = p.top_right.y;
    // split = 0.6*left + 0.4*right lies 40% of the way from the left. A row from 0 to 200 gives
    // 80, so the label spans text_inset to 80-text_inset and the control spans 80+text_inset to
    // 200-text_inset.
    const float split = 0.6f * left + 0.4f * right;
    label_.update_position(Rect::from_corners({left + text_inset, bottom}, {split - text_inset, top}));
    child_->update_position(Rect::from_corners({split + text_inset, bottom}, {right - text_inset, top}));
  }
  void update(double delta_time) override { child_->update(delta_time); }
  void draw(Painter& painter) override {
    label_.draw(painter);
    child_->draw(painter);
  }
  bool handle_event(const Event& event) override { return child_->handle_event(event); }

  const Label& label() const { return label_; }
  Widget& child() { return *child_; }

 private:
  Label label_;
  std::unique_ptr<Widget> child_;
};

}  // namespace rovanta_abstract_renderer::ui
