/*
 * Drives ControlledCamera through a FakeHost whose held keys, window size and cursor the tests set
 * and read back. The cases cover keyboard flight over one update step, right-button dragging that
 * turns the view and sets the cursor, and events that must leave the camera alone.
 */
#include "abstract_renderer/camera/controls.hpp"
#include "support/angles.hpp"
#include "support/fake_host.hpp"

#include <gtest/gtest.h>

#include <numbers>

namespace rovanta_abstract_renderer::camera::controls {
namespace {

using testing_support::FakeHost;
using vistrel::window::events::Key;
namespace ev = vistrel::window::events;
using rovanta_abstract_renderer::testing_support::pi;

TEST(ControlledCamera, FliesInTheGroundPlaneRelativeToTheYaw) {
  struct Case {
    std::set<Key> held;
    float rotation;
    geom::Vec3<float> moved;  // after 0.1 s at speed 100
  };
  // Speed 100 for 0.1 s gives 10 units. Forward is -z at rotation 0 and turns with the yaw: at
  // pi/2, W moves along -x. At pi, W plus D gives forward +z and right -x, so {-10, 0, 10}.
  // Opposing keys cancel, and either Shift lowers the camera.
  const Case cases[] = {
      {{Key::W}, 0, {0, 0, -10}},
      {{Key::S}, 0, {0, 0, 10}},
      {{Key::W, Key::S}, 0, {0, 0, 0}},
      {{Key::D}, 0, {10, 0, 0}},
      {{Key::A}, 0, {-10, 0, 0}},
      {{Key::Space}, 0, {0, 10, 0}},
      {{Key::LShift}, 0, {0, -10, 0}},
      {{Key::RShift, Key::Space}, 0, {0, 0, 0}},
      {{Key::W}, pi / 2, {-10, 0, 0}},
      {{Key::W, Key::D}, pi, {-10, 0, 10}},
  };
  for (const Case& c : cases) {
    auto host = std::make_shared<FakeHost>();
    host->held = c.held;
    Camera start;
    start.position = {1, 2, 3};
    start.rotation = c.rotation;
    start.attack_angle = 1.2f;  // the pitch does not matter
    ControlledCamera camera(host, start);
    camera.update(0.1);
    const auto d = camera->position - start.position;
    EXPECT_NEAR(d.x, c.moved.x, 1e-4) << c.rotation;
    EXPECT_NEAR(d.y, c.moved.y, 1e-4) << c.rotation;
    EXPECT_NEAR(d.z, c.moved.z, 1e-4) << c.rotation;
  }
}

TEST(ControlledCamera, DraggingTurnsTwoRadiansPerWindowHeightAndStopsAtStraightUpOrDown) {
  struct Case {
    geom::Vec2<double> from, to;
    std::uint64_t height;
    float rotation, attack_angle;  // from 0.3 and 0
  };
  // A drag of dy pixels changes the pitch by 2*dy/height radians, so 360 of 720 gives -1. A drag
  // of 1440 down would be -4 and 2100 up about +5.8, so both clamp to plus or minus pi/2. A drag
  // of 360 to the right lowers the rotation from 0.3 by 1.
  const Case cases[] = {
      {{100, 100}, {100, 460}, 720, 0.3f, -1.0f},          // up by half the height
      {{100, 100}, {100, 1540}, 720, 0.3f, -pi / 2},       // stops at -pi/2
      {{100, 100}, {100, -2000}, 720, 0.3f, pi / 2},       // and at +pi/2
      {{100, 100}, {460, 100}, 720, 0.3f - 1.0f, 0.0f},    // right turns left
      {{100, 100}, {460, 460}, 0, 0.3f, 0.0f},             // a minimised window turns nothing
  };
  for (const Case& c : cases) {
    auto host = std::make_shared<FakeHost>();
    host->size = {1280, c.height};
    Camera start;
    start.attack_angle = 0;
    ControlledCamera camera(host, start);
    camera.handle_event(ev::MouseDown{c.from, ev::MouseButton::Right});
    // Pressing the right button starts a drag, shown by the Drag cursor; releasing it restores
    // Default and clears drag().
    EXPECT_EQ(host->cursor, vistrel::window::CursorType::Drag);
    camera.handle_event(ev::MouseMove{c.to});
    EXPECT_NEAR(camera->rotation, c.rotation, 1e-5);
    EXPECT_NEAR(camera->attack_angle, c.attack_angle, 1e-5);
    EXPECT_EQ(camera.drag(), c.to);
    camera.handle_event(ev::MouseUp{c.to, ev::MouseButton::Right});
    EXPECT_EQ(host->cursor, vistrel::window::CursorType::Default);
    EXPECT_FALSE(camera.drag());
  }
}

TEST(ControlledCamera, MovesWithoutAButtonAndReleasesOutsideADragChangeNothing) {
  auto host = std::make_shared<FakeHost>();
  // Starting from Pointer shows that a left release outside a drag still resets the cursor to
  // Default.
  host->cursor = vistrel::window::CursorType::Pointer;
  ControlledCamera camera(host, Camera{});
  const Camera before = camera.camera();
  camera.handle_event(ev::MouseMove{{500, 500}});
  camera.handle_event(ev::Wheel{3});
  camera.handle_event(ev::KeyDown{Key::W});
  camera.handle_event(ev::MouseUp{{10, 10}, ev::MouseButton::Left});
  EXPECT_EQ(host->cursor, vistrel::window::CursorType::Default);
  EXPECT_EQ(camera->rotation, before.rotation);
  EXPECT_EQ(camera->attack_angle, before.attack_angle);
  EXPECT_EQ(camera->position, before.position);
}

}  // namespace
}  // namespace rovanta_abstract_renderer::camera::controls
