#pragma once
// One micro-tick of motion for a robot (ground control, nitro, gravity, jump
// radius) and for the ball (gravity and spin).
#include "model/ball.hpp"
#include "model/robot.hpp"

#include <span>

namespace rovanta_model::mechanics::physics {

void move_robot(Robot& robot);
void move_ball(Ball& ball);

// The ball's micro-tick of motion, then every robot's. Each body's motion
// depends on that body alone, so the ball goes first (its turn's chain of
// square root and division then overlaps the robots' work) and each stage
// runs for all robots before the next: the same operations per body, in the
// same order, with the independent square roots and divisions free to overlap.
void move_robots_and_ball(std::span<Robot* const> robots, Ball& ball);

}  // namespace rovanta_model::mechanics::physics
