/*
 * Checks place, which moves a Camera for the chosen mode from a view with two robots and a ball.
 * Also checks keyboard_action, which turns held keys and the camera's angles into a target
 * velocity, jump speed and nitro flag for a player.
 */
#include "abstract_renderer/camera/placement.hpp"
#include "abstract_renderer/keyboard.hpp"
#include "support/angles.hpp"
#include "support/fake_host.hpp"
#include "support/views.hpp"

#include <gtest/gtest.h>

#include <numbers>

namespace rovanta_abstract_renderer::camera {
namespace {

using testing_support::robot;
using testing_support::view;
using V3 = geom::Vec3<float>;
using rovanta_abstract_renderer::testing_support::pi;

// Compares each component within 1e-4 and tags failures with the case name.
void expect_near(const V3& a, const V3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

TEST(CameraPlacement, EachModePutsTheCameraWhereItBelongs) {
  struct Case {
    const char* what;
    CameraMode mode;
    V3 start;
    float start_distance;
    geom::Vec3<double> ball;
    bool look_at_ball;
    V3 position;
    float distance;
    std::optional<float> attack_angle;
  };
  // Follow puts the camera 2 above the followed robot at distance 10, and an unknown id leaves it
  // as it was. Auto looks straight down from 13 above a ball it sits on. It pushes a camera 10
  // away out to 25, pulls one 65 away in to 60, and only lifts a 40-away camera to height 5. Free
  // keeps a camera inside the arena and clamps one outside or too high. A NaN ball moves nothing.
  const Case cases[] = {
      {"follow", camera_mode::Follow{2}, {0, 0, 0}, 0, {0, 2, 0}, false, {5, 3, -7}, 10, std::nullopt},
      {"follow absent", camera_mode::Follow{9}, {1, 2, 3}, 4, {0, 2, 0}, false, {1, 2, 3}, 4, std::nullopt},
      {"auto at the ball", camera_mode::Auto{}, {0, 2, 0}, 10, {0, 2, 0}, false, {0, 15, 0}, 0, pi / 2},
      {"auto near", camera_mode::Auto{}, {10, 10, 0}, 0, {0, 10, 0}, false, {25, 10, 0}, 0, 0.0f},
      {"auto far", camera_mode::Auto{}, {0, 10, 35}, 0, {0, 10, -30}, false, {0, 10, 30}, 0, 0.0f},
      {"auto in band", camera_mode::Auto{}, {0, 2, 0}, 0, {0, 2, -40}, false, {0, 5, 0}, 0, std::nullopt},
      {"free inside", camera_mode::Free{}, {10, 10, 10}, 10, {0, 2, 0}, false, {10, 10, 10}, 0, std::nullopt},
      {"free outside", camera_mode::Free{}, {-500, -5, 500}, 0, {0, 2, 0}, false, {-130, 1, 150}, 0, std::nullopt},
      {"free high", camera_mode::Free{}, {0, 500, 0}, 0, {0, 2, 0}, false, {0, 120, 0}, 0, std::nullopt},
      {"free looking at the ball", camera_mode::Free{}, {0, 12, 0}, 0, {0, 2, 0}, true, {0, 12, 0}, 0, pi / 2},
      {"a NaN ball moves nothing", camera_mode::Auto{}, {1, 6, 1}, 0, {std::nan(""), 0, 0}, true, {1, 6, 1}, 0,
       std::nullopt},
  };
  for (const Case& c : cases) {
    auto v = view(0);
    // Robot 2 at {5, 1, -7} is the one Follow{2} finds; Follow{9} matches neither.
    v.robots = {robot(1, {0, 1, 0}), robot(2, {5, 1, -7})};
    v.ball.position = c.ball;
    Camera camera;
    camera.position = c.start;
    camera.distance = c.start_distance;
    place(camera, c.mode, v, rovanta_model::client_view::default_arena(), c.look_at_ball);
    expect_near(camera.position, c.position, c.what);
    EXPECT_EQ(camera.distance, c.distance) << c.what;
    if (c.attack_angle) {
      EXPECT_NEAR(camera.attack_angle, *c.attack_angle, 1e-5) << c.what;
    }
    // Every case, the NaN ball included, must leave both angles finite.
    EXPECT_TRUE(std::isfinite(camera.rotation) && std::isfinite(camera.attack_angle)) << c.what;
  }
}

TEST(KeyboardAction, KeysSteerRelativeToTheCameraAndMirrorForTheSecondPlayer) {
  using vistrel::window::events::Key;
  struct Case {
    std::set<Key> held;
    float rotation, attack_angle;
    std::uint64_t player;
    geom::Vec3<double> velocity;
    double jump;
    bool nitro;
  };
  // At rotation 0, player 0's W heads -z and player 1's heads +z, so the z sign flips for the
  // second player. Space gives jump speed 15. With left Shift at pitch pi/4, the speed of 100
  // splits into about 70.71 down and 70.71 forward, and nitro is on. Right Shift does neither.
  const Case cases[] = {
      {{Key::W}, 0, 0.5f, 1, {0, 0, 100}, 0, false},
      {{Key::W}, 0, 0.5f, 0, {0, 0, -100}, 0, false},
      {{Key::W}, pi / 2, 0.5f, 0, {-100, 0, 0}, 0, false},
      {{Key::A, Key::Space}, 0, 0.5f, 0, {-100, 0, 0}, 15, false},
      {{Key::W, Key::S}, 0, 0.5f, 0, {0, 0, 0}, 0, false},
      {{}, 0, 0.5f, 0, {0, 0, 0}, 0, false},
      // With left Shift the view's pitch counts: looking 45 degrees down, W heads down too.
      {{Key::W, Key::LShift}, 0, pi / 4, 0, {0, -70.71068, -70.71068}, 0, true},
      {{Key::W, Key::LShift}, 0, pi / 4, 1, {0, -70.71068, 70.71068}, 0, true},
      {{Key::W, Key::RShift}, 0, pi / 4, 0, {0, 0, -100}, 0, false},
  };
  for (const Case& c : cases) {
    testing_support::FakeHost keys;
    keys.held = c.held;
    Camera camera;
    camera.rotation = c.rotation;
    camera.attack_angle = c.attack_angle;
    const auto action = keyboard_action(keys, camera, c.player);
    EXPECT_NEAR(action.target_velocity.x, c.velocity.x, 1e-4);
    EXPECT_NEAR(action.target_velocity.y, c.velocity.y, 1e-4);
    EXPECT_NEAR(action.target_velocity.z, c.velocity.z, 1e-4);
    EXPECT_EQ(action.jump_speed, c.jump);
    EXPECT_EQ(action.use_nitro, c.nitro);
  }
}

}  // namespace
}  // namespace rovanta_abstract_renderer::camera
