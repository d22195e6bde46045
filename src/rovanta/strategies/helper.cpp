/*
 * Chooses one robot's action each tick. A robot that is not touching anything pushes downward with
 * nitro. An attacker heads for the first predicted ball point it can reach at a suitable speed.
 * Any other robot, or an attacker with no such point, guards a line before its own goal at the x
 * where the ball will cross it.
 */
#include "rovanta/strategies/helper.hpp"

#include <cmath>

namespace rovanta::strategies::helper {
namespace {

constexpr double jump_reach = 3.05;
constexpr double jump_speed = 15.0;
constexpr double max_speed = 30.0;
constexpr double min_intercept_speed = 15.0;
constexpr int prediction_steps = 99;
constexpr double step_seconds = 0.1;

client_view::Action command(double x, double z, bool jump) {
  client_view::Action action;
  action.target_velocity_x = x;
  action.target_velocity_y = 0.0;
  action.target_velocity_z = z;
  action.jump_speed = jump ? jump_speed : 0.0;
  action.use_nitro = false;
  return action;
}

// Whether the ball will be at a height worth jumping for after `t` seconds
// (no gravity: the look-ahead is short).
bool worth_jumping(const client_view::Ball& ball, double t) {
  const double height = ball.y + ball.velocity_y * t;
  return 1.05 < height && height < 3.0;
}

// A robot attacks when some teammate has a smaller z, that is, stands nearer the own goal. With
// team size 1 it always attacks, and two teammates at equal z both keep.
bool is_attacker(const client_view::Robot& me, const client_view::Rules& rules, const client_view::Game& game) {
  if (rules.team_size == 1) return true;
  for (const client_view::Robot& other : game.robots) {
    // Some teammate stands nearer to the own goal; equal z does not count.
    if (other.is_teammate && other.id != me.id && other.z < me.z) return true;
  }
  return false;
}

}  // namespace

double Vec2::length() const { return std::sqrt(x * x + z * z); }

client_view::Action MyStrategy::act(const client_view::Robot& me, const client_view::Rules& rules,
                                    const client_view::Game& game) const {
  const client_view::Ball& ball = game.ball;
  const client_view::Arena& arena = rules.arena;

  if (!me.touch) {
    client_view::Action falling;
    falling.target_velocity_y = -100.0;
    falling.use_nitro = true;
    return falling;
  }

  const double dx = me.x - ball.x;
  const double dy = me.y - ball.y;
  const double dz = me.z - ball.z;
  // The robot jumps when the ball is within 3.05 of it and lies further toward positive z.
  bool jump = std::sqrt(dx * dx + dy * dy + dz * dz) < jump_reach && ball.z > me.z;

  if (is_attacker(me, rules, game)) {
    // The steps are 0.1 s apart, up to 9.9 s. A point counts only if it is ahead of the robot in z
    // and inside the arena. The first one reachable at a speed strictly between 15 and 30 wins;
    // e.g. a point 4 away at t = 0.2 needs 20.
    for (int i = 1; i <= prediction_steps; ++i) {
      const double t = i * step_seconds;
      const Vec2 point = position(ball) + Vec2{velocity(ball).x * t, velocity(ball).z * t};
      if (point.z <= me.z || std::abs(point.x) >= arena.width / 2.0 || std::abs(point.z) >= arena.depth / 2.0) {
        continue;
      }
      const Vec2 delta = point - position(me);
      const double distance = delta.length();
      const double speed = distance / t;
      if (!(min_intercept_speed < speed && speed < max_speed)) continue;
      // Since 2 * 0.1 equals 0.2 exactly, only the first step (t = 0.1) can add a jump.
      if (t < 0.2 && worth_jumping(ball, t)) jump = true;
      return command(delta.x / distance * speed, delta.z / distance * speed, jump);
    }
  }

  // The keeper line lies one bottom radius inside the goal end at z = -depth/2. The target
  // velocity is the offset times 30; e.g. being 0.5 off in x gives 15.
  const double keeper_z = arena.bottom_radius - arena.depth / 2.0;
  double target_x = 0.0;
  if (ball.velocity_z < -0.00001) {
    const double t = (keeper_z - ball.z) / ball.velocity_z;
    const double crossing_x = ball.x + ball.velocity_x * t;
    if (std::abs(crossing_x) < arena.goal_width / 2.0) {
      target_x = crossing_x;
      if (t < 0.2 && worth_jumping(ball, t)) jump = true;
    }
  }
  return command((target_x - me.x) * max_speed, (keeper_z - me.z) * max_speed, jump);
}

}  // namespace rovanta::strategies::helper
