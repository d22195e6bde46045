#pragma once
// A robot's pose: the placement of its six parts, worked out from its record,
// the ball, the nearest arena surface and its small animation state. Pure: the
// same inputs give the same matrices at any frame rate.
#include "geom/mat4.hpp"
#include "geom/vec3.hpp"
#include "model/client_view.hpp"
#include "model/render_view.hpp"

#include <cstdint>
#include <optional>
#include <utility>

namespace rovanta_fancy_renderer::robot {

// The two hands' world positions: the hand drawn with the right-hand mesh first.
using HandPositions = std::pair<geom::Vec3<float>, geom::Vec3<float>>;

// What outlives one draw of a robot: the tumble it shows once it leaves every
// surface, and where its hands were drawn last (the nitro flames start there).
struct RobotState {
  // While the robot touches a surface this is the tick of the latest draw.
  std::uint64_t start_tick = 0;
  // Perpendicular to the touch normal; not of unit length.
  geom::Vec3<double> spin_axis{1.0, 0.0, 0.0};
  geom::Vec3<double> touch_normal{0.0, 1.0, 0.0};
  std::optional<HandPositions> hand_positions;
};

// A state made at `tick` from the robot's touch normal (up when it touches
// nothing), its spin axis turned by `angle` about that normal.
RobotState fresh_state(const std::optional<geom::Vec3<double>>& last_touch, std::uint64_t tick, double angle);

struct Pose {
  geom::Mat4<float> body;
  geom::Mat4<float> left_leg;
  geom::Mat4<float> right_leg;
  geom::Mat4<float> first_hand;   // drawn with the right-hand mesh
  geom::Mat4<float> second_hand;  // drawn with the left-hand mesh
  geom::Mat4<float> head;
  HandPositions hands;
};

struct PoseInput {
  const rovanta_model::render_view::Robot& robot;
  const RobotState& state;
  std::uint64_t current_tick;
  std::uint64_t ticks_per_second;
  const rovanta_model::render_view::Ball& ball;
  const rovanta_model::client_view::Arena& arena;
};

Pose pose(const PoseInput& input);

}  // namespace rovanta_fancy_renderer::robot
