#pragma once
// Rows stacked upwards from the bottom edge, 16 pixels each, on a black panel
// that fades out to the top and the left.
#include "abstract_renderer/ui/widget.hpp"

#include <vector>

namespace rovanta_abstract_renderer::ui {

class Container final : public Widget {
 public:
  // Children top row first.
  explicit Container(std::vector<std::unique_ptr<Widget>> children) : children_(std::move(children)) {}

  // Keeps the bottom edge and makes the rectangle 16 pixels high per row.
  void update_position(Rect position) override;
  void update(double delta_time) override;
  void draw(Painter& painter) override;
  bool handle_event(const Event& event) override;

  const Rect& position() const { return position_; }
  std::size_t size() const { return children_.size(); }
  Widget& child(std::size_t i) { return *children_[i]; }

  // The background's 21 vertices (7 triangles), for the panel at `position`.
  static std::vector<draw_2d::Vertex> background(const Rect& position);

 private:
  std::vector<std::unique_ptr<Widget>> children_;
  Rect position_ = unit_rect;
};

}  // namespace rovanta_abstract_renderer::ui
