/*
 * Turns a strategy's action into the command the model keeps, and back; only the inbound direction
 * alters values, so a sent action and its returned copy can differ.
 */
#include "model/action.hpp"

#include "model/constants.hpp"
#include "prelude/prelude.hpp"

namespace rovanta_model {
namespace {

double within_bounds_or_zero(double value) {
  constexpr double bound = 100000.0;
  // Both comparisons are false for NaN, which is how NaN reaches the 0 branch without a separate
  // test.
  return -bound < value && value < bound ? value : 0.0;
}

}  // namespace

Action Action::from_client(const client_view::Action& action) {
  // Zeroing happens before the clamp, so a jump speed of 200000 gives 0, not 15, while 20 gives 15
  // and -3 gives 0.
  const double jump_speed = within_bounds_or_zero(action.jump_speed);
  return Action{
      .target_velocity = {within_bounds_or_zero(action.target_velocity_x),
                          within_bounds_or_zero(action.target_velocity_y),
                          within_bounds_or_zero(action.target_velocity_z)},
      .jump_speed = prelude::clamp(jump_speed, 0.0, constants::robot_max_jump_speed),
      .use_nitro = action.use_nitro,
  };
}

client_view::Action Action::to_client() const {
  return client_view::Action{
      .target_velocity_x = target_velocity.x,
      .target_velocity_y = target_velocity.y,
      .target_velocity_z = target_velocity.z,
      .jump_speed = jump_speed,
      .use_nitro = use_nitro,
  };
}

}  // namespace rovanta_model
