#pragma once
// One micro-tick of motion for a robot (ground control, nitro, gravity, jump
// radius) and for the ball (gravity and spin).
#include "model/ball.hpp"
#include "model/robot.hpp"

#include <span>

namespace rovanta_model::mechanics::physics {

void move_robot(Robot& robot);
void move_ball(Ball& ball);

// Every robot's micro-tick of motion and then the ball's. A robot's motion
// depends on that robot alone, so each stage runs for all robots before the
// next: the same operations per robot, in the same order, with the robots'
// independent square roots and divisions free to overlap.
void move_robots_and_ball(std::span<Robot* const> robots, Ball& ball);

}  // namespace rovanta_model::mechanics::physics
