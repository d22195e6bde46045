#pragma once
// A small attacker-and-keeper heuristic: the robot nearer to the own goal
// keeps it, the other intercepts the ball on its straight-line path.
#include "rovanta/strategies/strategy.hpp"

namespace rovanta::strategies::helper {

// A vector of the horizontal plane: the arena's x and z.
struct Vec2 {
  double x = 0;
  double z = 0;

  Vec2 operator+(const Vec2& other) const { return {x + other.x, z + other.z}; }
  Vec2 operator-(const Vec2& other) const { return {x - other.x, z - other.z}; }
  double length() const;
};

// The helper's view of a moving thing: where it is and how it moves in the plane.
inline Vec2 position(const client_view::Robot& robot) { return {robot.x, robot.z}; }
inline Vec2 position(const client_view::Ball& ball) { return {ball.x, ball.z}; }
inline Vec2 velocity(const client_view::Ball& ball) { return {ball.velocity_x, ball.velocity_z}; }

class MyStrategy final : public Strategy {
 public:
  client_view::Action act(const client_view::Robot& me, const client_view::Rules& rules,
                          const client_view::Game& game) const override;
};

}  // namespace rovanta::strategies::helper
