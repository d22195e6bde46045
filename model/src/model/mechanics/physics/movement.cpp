#include "model/mechanics/physics/movement.hpp"

#include "model/constants.hpp"
#include "prelude/prelude.hpp"

#include <cmath>

namespace rovanta_model::mechanics::physics {
namespace {

using V3 = geom::Vec3<double>;
using constants::eps;
using constants::microtick_dt;

// While touching the arena: steer towards the commanded velocity, projected
// onto the surface and limited to the ground speed; grip scales with how much
// the surface faces up.
void apply_ground_control(Robot& robot) {
  if (!robot.touch_normal) return;
  const V3 n = *robot.touch_normal;
  V3 target = robot.action.target_velocity.clamp(constants::robot_max_ground_speed);
  target = target - n * geom::dot(n, target);
  const V3 u = target - robot.velocity;
  const double u_len = u.len();
  if (u_len > eps) {
    const double acceleration = constants::robot_acceleration * prelude::max(0.0, n.y);
    const V3 dv = ((u.normalize() * acceleration) * microtick_dt).clamp(u_len);
    robot.velocity = robot.velocity + dv;
  }
}

// Nitro steers towards the full command (not the ground-limited one), limited
// by what the tank can still buy.
void apply_nitro(Robot& robot) {
  robot.applied_nitro.reset();
  if (!robot.action.use_nitro) return;
  const V3 u = (robot.action.target_velocity - robot.velocity)
                   .clamp(robot.nitro * constants::nitro_point_velocity_change);
  const double u_len = u.len();
  if (u_len > eps) {
    const V3 a = u.normalize() * constants::robot_nitro_acceleration;
    const V3 dv = (a * microtick_dt).clamp(u_len);
    robot.applied_nitro = a;
    robot.velocity = robot.velocity + dv;
    robot.nitro = prelude::max(0.0, robot.nitro - dv.len() / constants::nitro_point_velocity_change);
  }
}

// Position first, then gravity on the velocity, then the speed limit.
void integrate(V3& position, V3& velocity) {
  position.x = position.x + velocity.x * microtick_dt;
  position.y = (position.y + velocity.y * microtick_dt) - constants::gravity_fall_per_microtick;
  position.z = position.z + velocity.z * microtick_dt;
  velocity.y = velocity.y - constants::gravity_speed_per_microtick;
  velocity = velocity.clamp(constants::max_entity_speed);
}

void update_radius(Robot& robot) {
  robot.radius = (robot.action.jump_speed * (constants::robot_max_radius - constants::robot_min_radius)) /
                     constants::robot_max_jump_speed +
                 constants::robot_min_radius;
}

void spin(Ball& ball) {
  const V3 w = ball.angular_velocity * microtick_dt;
  const double w_len = w.len();
  if (!(w_len > eps)) return;
  const V3 axis = w / w_len;
  const geom::Quat<double> dq = geom::Quat<double>::from_axis_angle(axis, w_len);
  ball.rotation = (dq * ball.rotation).normalize();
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

}  // namespace rovanta_model::mechanics::physics
