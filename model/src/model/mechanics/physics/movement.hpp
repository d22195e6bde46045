#pragma once
// One micro-tick of motion for a robot (ground control, nitro, gravity, jump
// radius) and for the ball (gravity and spin).
#include "model/ball.hpp"
#include "model/robot.hpp"

namespace rovanta_model::mechanics::physics {

void move_robot(Robot& robot);
void move_ball(Ball& ball);

}  // namespace rovanta_model::mechanics::physics
