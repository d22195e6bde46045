#pragma once
// The viewer's camera with keyboard fly movement (W/A/S/D, Space, Shift) and
// turning by dragging the mouse.
#include "abstract_renderer/camera/camera.hpp"
#include "abstract_renderer/host.hpp"

#include <memory>
#include <optional>

namespace rovanta_abstract_renderer::camera::controls {

class ControlledCamera {
 public:
  ControlledCamera(std::shared_ptr<Host> host, Camera camera) : host_(std::move(host)), camera_(camera) {}

  // Flies in the ground plane toward where the camera looks (W), sideways (A, D),
  // up (Space) and down (Shift); the pitch does not matter.
  void update(double delta_time);
  // Any button drags; a drag across the window's height turns by 2 radians.
  void handle_event(const vistrel::window::events::Event& event);

  Camera& camera() { return camera_; }
  const Camera& camera() const { return camera_; }
  Camera* operator->() { return &camera_; }
  const Camera* operator->() const { return &camera_; }

  const std::optional<geom::Vec2<double>>& drag() const { return drag_; }
  // Units per second.
  float speed = 100.0f;

 private:
  std::shared_ptr<Host> host_;
  std::optional<geom::Vec2<double>> drag_;
  Camera camera_;
};

}  // namespace rovanta_abstract_renderer::camera::controls
