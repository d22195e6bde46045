/*
 * Computes the camera's matrices: a perspective projection from the vertical field of view, and a
 * view that orbits `distance` behind `position`.
 */
#include "abstract_renderer/camera/camera.hpp"

#include <cmath>

namespace rovanta_abstract_renderer::camera {

void Camera::look_at(geom::Vec3<float> target) {
  const geom::Vec3<float> d = target - position;
  // The eye looks along its -z, so the yaw is the target's bearing plus a half turn. A target
  // below gives a positive pitch.
  rotation = std::atan2(d.x, d.z) + std::numbers::pi_v<float>;
  attack_angle = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z));
}

geom::Mat4<float> Camera::projection_matrix() const {
  const float t = std::tan(fov / 2.0f) * near;
  const float r = aspect * t;
  return geom::Mat4<float>::from_rows({{
      {near / r, 0.0f, 0.0f, 0.0f},
      {0.0f, near / t, 0.0f, 0.0f},
      {0.0f, 0.0f, -(far + near) / (far - near), -2.0f * far * near / (far - near)},
      {0.0f, 0.0f, -1.0f, 0.0f},
  }});
}

geom::Mat4<float> Camera::view_matrix() const {
  using M = geom::Mat4<float>;
  // Applied right to left: the world is moved so position sits at the origin, turned by yaw and
  // then pitch, then pushed distance along -z.
  return M::translate({0.0f, 0.0f, -distance}) * M::rotate_x(attack_angle) * M::rotate_y(-rotation) *
         M::translate({-position.x, -position.y, -position.z});
}

}  // namespace rovanta_abstract_renderer::camera
