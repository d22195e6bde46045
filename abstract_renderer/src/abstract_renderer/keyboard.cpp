#include "abstract_renderer/keyboard.hpp"

#include "model/constants.hpp"

#include <cmath>

namespace rovanta_abstract_renderer {

using vistrel::window::events::Key;

rovanta_model::Action keyboard_action(const Host& keys, const camera::Camera& camera, std::uint64_t player_index) {
  const auto held = [&](Key key) { return keys.is_key_pressed(key) ? 1.0 : 0.0; };
  const double side = held(Key::D) - held(Key::A);
  const double forward = held(Key::S) - held(Key::W);
  const bool shift = keys.is_key_pressed(Key::LShift);

  geom::Vec3<double> v;
  if (!shift) {
    const double r = camera.rotation;
    v = {side * std::cos(r) + forward * std::sin(r), 0.0, forward * std::cos(r) - side * std::sin(r)};
  } else {
    // A direction: only the inverse view rotation acts.
    using M = geom::Mat4<float>;
    const auto w = M::rotate_y(camera.rotation) * M::rotate_x(-camera.attack_angle) *
                   geom::Vec4<float>{static_cast<float>(side), 0.0f, static_cast<float>(forward), 0.0f};
    v = {w.x, w.y, w.z};
  }
  rovanta_model::Action action;
  // As fast as any body may move: the model holds a robot on the ground to its
  // ground speed, and nitro pushes towards the full command.
  action.target_velocity = v * rovanta_model::constants::max_entity_speed;
  if (player_index == 1) action.target_velocity.z = -action.target_velocity.z;
  action.jump_speed = keys.is_key_pressed(Key::Space) ? rovanta_model::constants::robot_max_jump_speed : 0.0;
  action.use_nitro = shift;
  return action;
}

}  // namespace rovanta_abstract_renderer
