#include "model/mechanics/physics/movement.hpp"

#include "model/constants.hpp"
#include "prelude/prelude.hpp"

#include <cmath>
#include <cstring>

namespace rovanta_model::mechanics::physics {
namespace {

using V3 = geom::Vec3<double>;
using constants::eps;
using constants::microtick_dt;

// `v.clamp(max_len)` bit for bit, without its square root when the squared
// length shows that v is clearly shorter: the square root of a sum below
// 0.999999 max_len^2 rounds to less than max_len, so v comes back unchanged,
// as it would. Anything closer (or NaN) takes the exact path.
[[gnu::always_inline]] inline V3 clamp_len(const V3& v, double max_len) {
  const double squared = v.x * v.x + v.y * v.y + v.z * v.z;
  if (squared < max_len * max_len * 0.999999) return v;
  return v.clamp(max_len);
}

// While touching the arena: steer towards the commanded velocity, projected
// onto the surface and limited to the ground speed; grip scales with how much
// the surface faces up.
[[gnu::always_inline]] inline void apply_ground_control(Robot& robot) {
  if (!robot.touch_normal) return;
  const V3& n = *robot.touch_normal;
  Robot::LimitedTarget& cache = robot.limited_target;
  const V3& command = robot.action.target_velocity;
  if (!cache.valid || std::memcmp(&cache.command, &command, sizeof command) != 0) {
    cache = {command, clamp_len(command, constants::robot_max_ground_speed), true};
  }
  V3 target = cache.limited;
  target = target - n * geom::dot(n, target);
  const V3 u = target - robot.velocity;
  // Both decisions below are taken from the squared length of u where it is
  // clear, so that a wrong guess waits for neither the square root nor the
  // division. The square root of a sum below 0.999999 eps^2 rounds to less
  // than eps.
  const double squared = u.x * u.x + u.y * u.y + u.z * u.z;
  if (squared < eps * eps * 0.999999) return;
  const double u_len = std::sqrt(squared);  // u.len()
  if (!(u_len > eps)) return;
  const double acceleration = constants::robot_acceleration * prelude::max(0.0, n.y);
  // u.normalize(), dividing by the length already at hand.
  const V3 direction{u.x / u_len, u.y / u_len, u.z / u_len};
  const V3 step = (direction * acceleration) * microtick_dt;
  // The step is acceleration * dt long to within a few roundings (direction
  // is a unit vector to within a few). When u is longer by far more than
  // that, the step is shorter than u_len and `clamp_len` would keep it as it is.
  const double reach = acceleration * microtick_dt;
  if (reach * reach * 1.000001 < squared * 0.999999) {
    robot.velocity = robot.velocity + step;
  } else {
    robot.velocity = robot.velocity + clamp_len(step, u_len);
  }
}

// Nitro steers towards the full command (not the ground-limited one), limited
// by what the tank can still buy.
[[gnu::always_inline]] inline void apply_nitro(Robot& robot) {
  robot.applied_nitro.reset();
  if (!robot.action.use_nitro) return;
  const V3 u =
      clamp_len(robot.action.target_velocity - robot.velocity, robot.nitro * constants::nitro_point_velocity_change);
  // As in ground control: the decisions from the squared length where it is clear.
  const double squared = u.x * u.x + u.y * u.y + u.z * u.z;
  if (squared < eps * eps * 0.999999) return;
  const double u_len = std::sqrt(squared);  // u.len()
  if (!(u_len > eps)) return;
  const V3 a = V3{u.x / u_len, u.y / u_len, u.z / u_len} * constants::robot_nitro_acceleration;
  const V3 step = a * microtick_dt;
  constexpr double reach = constants::robot_nitro_acceleration * microtick_dt;
  const V3 dv = reach * reach * 1.000001 < squared * 0.999999 ? step : clamp_len(step, u_len);
  robot.applied_nitro = a;
  robot.velocity = robot.velocity + dv;
  robot.nitro = prelude::max(0.0, robot.nitro - dv.len() / constants::nitro_point_velocity_change);
}

// Position first, then gravity on the velocity, then the speed limit.
[[gnu::always_inline]] inline void integrate(V3& position, V3& velocity) {
  position.x = position.x + velocity.x * microtick_dt;
  position.y = (position.y + velocity.y * microtick_dt) - constants::gravity_fall_per_microtick;
  position.z = position.z + velocity.z * microtick_dt;
  velocity.y = velocity.y - constants::gravity_speed_per_microtick;
  velocity = clamp_len(velocity, constants::max_entity_speed);
}

[[gnu::always_inline]] inline void update_radius(Robot& robot) {
  robot.radius = (robot.action.jump_speed * (constants::robot_max_radius - constants::robot_min_radius)) /
                     constants::robot_max_jump_speed +
                 constants::robot_min_radius;
}

// The turn of one micro-tick depends on the spin alone, which changes only
// on a bounce: it is worked out again only when the spin is not the one it
// was worked out for.
void spin(Ball& ball) {
  Ball::SpinStep& step = ball.spin_step;
  if (!step.valid || std::memcmp(&step.angular_velocity, &ball.angular_velocity, sizeof ball.angular_velocity) != 0) {
    step.angular_velocity = ball.angular_velocity;
    step.valid = true;
    const V3 w = ball.angular_velocity * microtick_dt;
    const double w_len = w.len();
    step.turns = w_len > eps;
    if (step.turns) step.turn = geom::Quat<double>::from_axis_angle(w / w_len, w_len);
  }
  if (step.turns) ball.rotation = (step.turn * ball.rotation).normalize();
}

}  // namespace

void move_robot(Robot& robot) {
  apply_ground_control(robot);
  apply_nitro(robot);
  integrate(robot.position, robot.velocity);
  update_radius(robot);
}

void move_ball(Ball& ball) {
  integrate(ball.position, ball.velocity);
  spin(ball);
}

void move_robots_and_ball(std::span<Robot* const> robots, Ball& ball) {
  move_ball(ball);
  for (Robot* robot : robots) apply_ground_control(*robot);
  for (Robot* robot : robots) apply_nitro(*robot);
  for (Robot* robot : robots) {
    integrate(robot->position, robot->velocity);
    update_radius(*robot);
  }
}

}  // namespace rovanta_model::mechanics::physics
