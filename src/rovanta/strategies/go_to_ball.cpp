#include "rovanta/strategies/go_to_ball.hpp"

#include <cmath>

namespace rovanta::strategies::go_to_ball {

client_view::Action MyStrategy::act(const client_view::Robot& me, const client_view::Rules&,
                                    const client_view::Game& game) const {
  const double dx = game.ball.x - me.x;
  const double dy = game.ball.y - me.y;
  const double dz = game.ball.z - me.z;
  const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
  client_view::Action action;
  // With the ball exactly at the robot's centre there is no direction: stand
  // still rather than send NaN.
  if (length > 0.0) {
    action.target_velocity_x = dx / length * 30.0;
    action.target_velocity_y = dy / length * 30.0;
    action.target_velocity_z = dz / length * 30.0;
  }
  return action;
}

}  // namespace rovanta::strategies::go_to_ball
