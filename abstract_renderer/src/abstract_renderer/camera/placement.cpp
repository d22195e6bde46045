/*
 * Sets the camera's pose each frame for its mode. place dispatches on the mode and may finally aim
 * at the ball. The follow and auto branches leave the camera unchanged when the position they need
 * is not finite.
 */
#include "abstract_renderer/camera/placement.hpp"

#include <algorithm>
#include <cmath>

namespace rovanta_abstract_renderer::camera {

namespace {

using V3 = geom::Vec3<float>;

V3 to_f32(const geom::Vec3<double>& v) {
  return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

bool finite(const V3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Below the lower bound gives the lower bound, else at most the upper one.
float limit(float value, float lo, float hi) { return value < lo ? lo : std::min(value, hi); }

void place_auto(Camera& camera, V3 ball, const rovanta_model::client_view::Arena& arena) {
  camera.distance = 0.0f;
  // A camera on the ball has no direction to keep, so it is lifted 1 above the ball.
  V3 d = camera.position - ball;
  float l = d.len();
  if (l < 0.001f) {
    camera.position = {ball.x, ball.y + 1.0f, ball.z};
    d = {0.0f, 1.0f, 0.0f};
    l = 1.0f;
  }
  // The distance is kept within 30 … 60 along the current direction. Example: at 120 away the
  // camera moves to 60 on the same line.
  if (l < 30.0f) {
    camera.position = ball + d * 30.0f / l;
  } else if (l > 60.0f) {
    camera.position = ball + d * 60.0f / l;
  }
  const float hw = static_cast<float>(arena.width * 0.5);
  const float hd = static_cast<float>(arena.depth * 0.5);
  // The camera is then kept 5 inside the walls, floor and ceiling of the main box. This clamp can
  // pull it closer than 30 to the ball.
  camera.position.x = limit(camera.position.x, -(hw - 5.0f), hw - 5.0f);
  camera.position.y = limit(camera.position.y, 5.0f, static_cast<float>(arena.height) - 5.0f);
  camera.position.z = limit(camera.position.z, -(hd - 5.0f), hd - 5.0f);
  camera.look_at(ball);
}

void place_free(Camera& camera, const rovanta_model::client_view::Arena& arena) {
  camera.distance = 0.0f;
  // The free camera may roam up to 100 beyond the side walls and the goal's back, and from 1 above
  // the floor to 100 over the ceiling.
  const float x = static_cast<float>(arena.width * 0.5 + 100.0);
  const float z = static_cast<float>(arena.depth * 0.5 + arena.goal_depth + 100.0);
  camera.position.x = limit(camera.position.x, -x, x);
  camera.position.y = limit(camera.position.y, 1.0f, static_cast<float>(arena.height + 100.0));
  camera.position.z = limit(camera.position.z, -z, z);
}

}  // namespace

void place(Camera& camera, const CameraMode& mode, const rovanta_model::render_view::Game& view,
           const rovanta_model::client_view::Arena& arena, bool look_at_ball) {
  const V3 ball = to_f32(view.ball.position);
  // A ball outside the numbers (a damaged log) must not make the camera NaN.
  const bool ball_usable = finite(ball);
  if (const auto* follow = followed(mode)) {
    const auto robot = std::find_if(view.robots.begin(), view.robots.end(),
                                    [&](const auto& r) { return r.id == follow->robot_id; });
    // A missing robot, or one whose position is not finite, leaves the camera where it was.
    if (robot != view.robots.end() && finite(to_f32(robot->position))) {
      const V3 p = to_f32(robot->position);
      camera.position = {p.x, p.y + 2.0f, p.z};
      camera.distance = 10.0f;
    }
  } else if (std::holds_alternative<camera_mode::Auto>(mode)) {
    if (ball_usable) place_auto(camera, ball, arena);
  } else {
    place_free(camera, arena);
  }
  // This runs after every mode, so in Follow the camera aims from the robot at the ball.
  if (look_at_ball && ball_usable) camera.look_at(ball);
}

Camera default_camera(const rovanta_model::client_view::Arena& arena) {
  Camera camera;
  camera.aspect = 1.0f;
  camera.distance = 0.0f;
  camera.position = {static_cast<float>(-arena.width * 0.5 - 10.0), static_cast<float>(arena.height + 20.0), 0.0f};
  camera.look_at({0.0f, 0.0f, 0.0f});
  return camera;
}

}  // namespace rovanta_abstract_renderer::camera
