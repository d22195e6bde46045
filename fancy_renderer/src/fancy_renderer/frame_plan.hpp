#pragma once
// What one frame of the 3D view shows, as plain data worked out from the view
// before anything is drawn: where the ball and the available packs are, every
// robot's pose (computed once, for the shadow pass and the picture alike), the
// rings and glows, the goal flash and shield, and the score board's steps.
#include "fancy_renderer/arena/goal_flash.hpp"
#include "fancy_renderer/goal_shield.hpp"
#include "fancy_renderer/robot/pose.hpp"
#include "fancy_renderer/robot/robots.hpp"
#include "fancy_renderer/ui/plan.hpp"

#include "abstract_renderer/camera/camera_mode.hpp"
#include "abstract_renderer/renderer.hpp"
#include "color/color.hpp"
#include "geom/quat.hpp"
#include "geom/vec2.hpp"
#include "geom/vec3.hpp"
#include "model/client_view.hpp"
#include "model/render_view.hpp"

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace rovanta_fancy_renderer {

// A sphere-like body where the view has it, in single precision.
struct PlacedBody {
  geom::Vec3<float> position;
  float radius;

  bool operator==(const PlacedBody&) const = default;
};

// A flat ring on the floor or a glow facing the camera.
struct Marker {
  geom::Vec3<float> position;
  float size;
  color::Color<float> color;

  bool operator==(const Marker&) const = default;
};

struct FramePlan {
  PlacedBody ball;
  geom::Quat<float> ball_rotation;
  // The packs that can be taken, in list order; a respawning pack casts no
  // shadow, is not drawn and has no glow.
  std::vector<PlacedBody> packs;
  float pack_angle;  // one turn for every pack of the frame
  std::array<std::vector<robot::Pose>, 2> robots;  // by team
  std::vector<Marker> rings;  // robots with a team colour in list order, then the ball
  std::vector<Marker> glows;  // one over every pack that can be taken
  std::optional<arena::GoalFlash> goal_flash;
  std::optional<goal_shield::ShieldPlacement> shield;  // only with the flash
  std::vector<ui::Step> score_board;
};

struct FramePlanInput {
  const rovanta_model::render_view::Game& view;
  const rovanta_model::client_view::Rules& rules;
  const rovanta_abstract_renderer::CameraMode& camera_mode;
  const rovanta_abstract_renderer::PlayerNames& names;
  const rovanta_abstract_renderer::ui::texts::Texts& texts;
  float running_time;  // the score board's badges spin in frame time
  geom::Vec2<float> framebuffer_size;
  // The two teams' animation states: posing a robot updates its state.
  std::array<robot::States*, 2> robot_states;
  const std::function<double()>& random_angle;
};

FramePlan plan_frame(const FramePlanInput& input);

// The nitro packs' turn about +y: half a radian per second of game time, the
// same for every pack (0 when the view has no ticks per second).
float pack_angle(const rovanta_model::render_view::Game& view);

}  // namespace rovanta_fancy_renderer
