#pragma once
// Where the viewer puts the camera each frame for its camera mode, from the
// shown view and the arena's size.
#include "abstract_renderer/camera/camera.hpp"
#include "abstract_renderer/camera/camera_mode.hpp"
#include "model/arena.hpp"
#include "model/render_view.hpp"

namespace rovanta_abstract_renderer::camera {

// Follow: orbit 10 behind a point 2 above the robot (unchanged when the robot
// is absent). Auto: keep 30 to 60 from the ball inside the arena and look at it.
// Free: stay within 100 of the arena. Then, when asked, look at the ball.
void place(Camera& camera, const CameraMode& mode, const rovanta_model::render_view::Game& view,
           const rovanta_model::client_view::Arena& arena, bool look_at_ball);

// The pose the viewer starts from: beside the arena's side wall, above it,
// looking at the centre.
Camera default_camera(const rovanta_model::client_view::Arena& arena);

}  // namespace rovanta_abstract_renderer::camera
