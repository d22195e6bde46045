/*
 * Gives the collision code one compile-time interface over robots and the ball. Each Collidable
 * specialisation reports the inverse mass, radius, owner and radius growth speed. The Body concept
 * checks for these and for mutable position and velocity members, so collide and the arena
 * functions work on either type without virtual calls.
 */
#pragma once
// How the collision code sees a robot or the ball, resolved at compile time.
#include "model/ball.hpp"
#include "model/constants.hpp"
#include "model/robot.hpp"

#include <concepts>
#include <cstdint>
#include <optional>

namespace rovanta_model::mechanics::physics {

template <typename T>
struct Collidable;

template <>
struct Collidable<Robot> {
  // Optional so that the ball can report no owner; collide names a player only in
  // robot-against-ball hits.
  static std::optional<std::uint64_t> player_index(const Robot& robot) { return robot.player_index; }
  // Inverse masses split both the push and the impulse: masses 2 and 1 give ka = 0.5 / 1.5 = 1/3
  // and kb = 2/3, so the lighter body moves twice as far.
  static double inv_mass(const Robot& robot) { return 1.0 / robot.mass; }
  static double radius(const Robot& robot) { return robot.radius; }
  // The commanded jump speed limited to [0, 15]; NaN gives 0.
  static double radius_change_speed(const Robot& robot) {
    const double jump = robot.action.jump_speed;
    if (jump > constants::robot_max_jump_speed) return constants::robot_max_jump_speed;
    if (jump > 0.0) return jump;
    return 0.0;
  }
  static constexpr double arena_e = constants::robot_arena_e;
};

template <>
struct Collidable<Ball> {
  static std::optional<std::uint64_t> player_index(const Ball&) { return std::nullopt; }
  static double inv_mass(const Ball& ball) { return 1.0 / ball.mass; }
  static double radius(const Ball& ball) { return ball.radius; }
  static double radius_change_speed(const Ball&) { return 0.0; }
  static constexpr double arena_e = constants::ball_arena_e;
};

// Both template arguments of collide must satisfy this.
template <typename T>
concept Body = requires(T& body, const T& c) {
  { Collidable<T>::player_index(c) } -> std::same_as<std::optional<std::uint64_t>>;
  { Collidable<T>::inv_mass(c) } -> std::same_as<double>;
  { Collidable<T>::radius(c) } -> std::same_as<double>;
  { Collidable<T>::radius_change_speed(c) } -> std::same_as<double>;
  { body.position } -> std::same_as<geom::Vec3<double>&>;
  { body.velocity } -> std::same_as<geom::Vec3<double>&>;
};

}  // namespace rovanta_model::mechanics::physics
