#pragma once
// The view pose and projection every view draws with, and the two uniforms
// made from them. Single precision throughout: it is what the shaders get.
#include "geom/mat4.hpp"
#include "geom/vec2.hpp"
#include "geom/vec3.hpp"
#include "rastel/uniform.hpp"

#include <numbers>
#include <tuple>

namespace rovanta_abstract_renderer::camera {

struct Camera {
  // Yaw about the vertical axis, not wrapped.
  float rotation = 0.3f;
  // Pitch; positive looks down.
  float attack_angle = std::numbers::pi_v<float> / 3.0f;
  float aspect = 1.0f;
  float fov = std::numbers::pi_v<float> / 3.0f;
  float near = 0.1f;
  float far = 100000.0f;
  // How far the eye sits behind `position` along the view direction.
  float distance = 0.0f;
  geom::Vec3<float> position{0.0f, 10.0f, 0.0f};

  // Turns the camera toward the target (the eye looks down its own -z).
  void look_at(geom::Vec3<float> target);

  geom::Mat4<float> projection_matrix() const;
  geom::Mat4<float> view_matrix() const;

  // "u_projection_matrix", "u_view_matrix".
  auto uniforms() const {
    return std::make_tuple(rastel::uniform::uniform("u_projection_matrix", projection_matrix()),
                           rastel::uniform::uniform("u_view_matrix", view_matrix()));
  }
};

}  // namespace rovanta_abstract_renderer::camera
