/*
 * Moves and turns the viewer's camera from input. update polls the held keys each frame, and
 * handle_event tracks a mouse drag between button press and release and turns the camera by its
 * motion.
 */
#include "abstract_renderer/camera/controls.hpp"

#include <algorithm>
#include <cmath>

namespace rovanta_abstract_renderer::camera::controls {

using vistrel::window::events::Key;
namespace events = vistrel::window::events;

void ControlledCamera::update(double delta_time) {
  const auto held = [&](Key key) { return host_->is_key_pressed(key) ? 1.0f : 0.0f; };
  const float side = held(Key::D) - held(Key::A);
  // S minus W because the camera looks along its own -z, so at rotation 0, W moves toward -z.
  // Example: speed 100 and dt 0.5 s move 50.
  const float forward = held(Key::S) - held(Key::W);
  const float up = held(Key::Space) - ((host_->is_key_pressed(Key::LShift) || host_->is_key_pressed(Key::RShift)) ? 1.0f : 0.0f);
  const float sy = std::sin(camera_.rotation);
  const float cy = std::cos(camera_.rotation);
  const float dt = static_cast<float>(delta_time);
  camera_.position.x += (forward * sy + side * cy) * speed * dt;
  camera_.position.y += up * speed * dt;
  camera_.position.z += (forward * cy - side * sy) * speed * dt;
}

void ControlledCamera::handle_event(const events::Event& event) {
  if (const auto* down = std::get_if<events::MouseDown>(&event)) {
    host_->set_cursor_type(vistrel::window::CursorType::Drag);
    drag_ = down->position;
  } else if (std::holds_alternative<events::MouseUp>(event)) {
    host_->set_cursor_type(vistrel::window::CursorType::Default);
    drag_.reset();
  } else if (const auto* move = std::get_if<events::MouseMove>(&event)) {
    if (!drag_) return;
    const geom::Vec2<double> d = move->position - *drag_;
    // The drag point advances before the checks, so a skipped move is not added to the next one.
    drag_ = move->position;
    // A window with no height (minimised) turns nothing rather than by infinity.
    const double h = static_cast<double>(host_->window_size().y);
    if (!(h > 0.0) || !std::isfinite(d.x) || !std::isfinite(d.y)) return;
    constexpr float half_pi = 1.5707964f;
    // Example: a 400-pixel drag to the right in an 800-high window turns by -1 radian. Pitch stays
    // within a quarter turn either way.
    camera_.rotation -= static_cast<float>(d.x * 2.0 / h);
    camera_.attack_angle = std::clamp(camera_.attack_angle - static_cast<float>(d.y * 2.0 / h), -half_pi, half_pi);
  }
}

}  // namespace rovanta_abstract_renderer::camera::controls
