/*
 * Resolves one body against the arena. It asks for the arena surface within the body's radius,
 * pushes the body out along that surface's normal by the overlap, and reflects the part of the
 * velocity going into the surface. Robots also record the touch normal, and the ball also changes
 * its spin.
 */
#include "model/mechanics/physics/collision.hpp"

#include "model/distance_and_normal.hpp"

namespace rovanta_model::mechanics::physics {

void collide_robot_with_arena(Robot& robot, const client_view::Arena& arena) {
  using C = Collidable<Robot>;
  DistanceAndNormal near;
  if (!DistanceAndNormal::to_arena_within(arena, robot.position, C::radius(robot), near)) {
    robot.touch_normal.reset();
    return;
  }
  const double distance = near.distance;
  const geom::Vec3<double> n = near.normal;
  const double penetration = C::radius(robot) - distance;
  if (penetration > 0.0) {
    robot.position = robot.position + n * penetration;
    // Subtracting the jump speed makes a growing robot press into the surface: at rest with jump
    // speed 15, s = -15, so the robot leaves with 15 * (1 + arena_e) along n.
    const double s = geom::dot(robot.velocity, n) - C::radius_change_speed(robot);
    if (s < 0.0) {
      // With n = (0, 1, 0), arena_e = 0 and v.y = -3: s = -3, so v.y becomes -3 + 3 = 0.
      robot.velocity = robot.velocity - (n * (1.0 + C::arena_e)) * s;
      robot.touch_normal = n;
      return;
    }
  }
  robot.touch_normal.reset();
}

void collide_ball_with_arena(Ball& ball, const client_view::Arena& arena) {
  using C = Collidable<Ball>;
  DistanceAndNormal near;
  if (!DistanceAndNormal::to_arena_within(arena, ball.position, C::radius(ball), near)) return;
  const double distance = near.distance;
  const geom::Vec3<double> n = near.normal;
  const double penetration = C::radius(ball) - distance;
  // Written as a negation so that a NaN overlap also returns.
  if (!(penetration > 0.0)) return;
  ball.position = ball.position + n * penetration;
  const double s = geom::dot(ball.velocity, n);
  if (!(s < 0.0)) return;
  ball.velocity = ball.velocity - (n * (1.0 + C::arena_e)) * s;
  ball.angular_velocity =
      ball.angular_velocity * constants::ball_spin_kept +
      (geom::cross(n * C::radius(ball), ball.velocity) * constants::ball_spin_factor) * constants::ball_spin_blend;
}

}  // namespace rovanta_model::mechanics::physics
