/*
 * Checks Camera's look_at angles and its view and projection matrices.
 */
#include "abstract_renderer/camera/camera.hpp"
#include "support/angles.hpp"

#include <gtest/gtest.h>

#include <numbers>

namespace rovanta_abstract_renderer::camera {
namespace {

using rovanta_abstract_renderer::testing_support::pi;

TEST(CameraLookAt, TurnsTowardTheTarget) {
  struct Case {
    geom::Vec3<float> from, to;
    float rotation, attack_angle;
  };
  // From {-40, 40, 0} the origin lies along +x and 45 degrees down, giving rotation 3pi/2 and
  // attack angle pi/4. Straight down gives pi/2 and straight up -pi/2, each with rotation pi.
  const Case cases[] = {
      {{-40, 40, 0}, {0, 0, 0}, 3 * pi / 2, pi / 4},
      {{0, 10, 0}, {0, 0, 0}, pi, pi / 2},
      {{0, 0, 0}, {0, 10, 0}, pi, -pi / 2},
  };
  for (const Case& c : cases) {
    Camera camera;
    camera.position = c.from;
    camera.look_at(c.to);
    EXPECT_NEAR(camera.rotation, c.rotation, 1e-5);
    EXPECT_NEAR(camera.attack_angle, c.attack_angle, 1e-5);
  }
}

TEST(CameraMatrices, PointAheadLandsAtDistancePlusOffsetInFrontOfTheEye) {
  Camera camera;
  camera.distance = 10;
  camera.attack_angle = 0;
  camera.rotation = 0;
  camera.position = {1, 2, 3};
  // Rotation 0 looks down -z; a point 10 units ahead of the orbit point.
  const auto eye_space = camera.view_matrix() * geom::Vec4<float>{1, 2, -7, 1};
  // The eye sits distance 10 behind the orbit point, so the point 10 ahead of it is 20 in front of
  // the eye, on the view axis.
  EXPECT_NEAR(eye_space.z, -20.0f, 1e-4);
  EXPECT_NEAR(eye_space.x, 0.0f, 1e-4);
  EXPECT_NEAR(eye_space.y, 0.0f, 1e-4);
  // The projection maps near to clip z -1 and far to +1.
  const auto project = [&](float z) {
    const auto clip = camera.projection_matrix() * geom::Vec4<float>{0, 0, z, 1};
    return clip.z / clip.w;
  };
  EXPECT_NEAR(project(-camera.near), -1.0f, 1e-4);
  // The far plane gets a looser tolerance than the near one.
  EXPECT_NEAR(project(-camera.far), 1.0f, 1e-3);
}

}  // namespace
}  // namespace rovanta_abstract_renderer::camera
