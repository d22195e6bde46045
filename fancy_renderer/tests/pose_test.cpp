// Robot poses against the figures they must produce: standing, running,
// airborne, tumbling, nitro, head clamp and nod.
#include "fancy_renderer/robot/pose.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace rovanta_fancy_renderer::robot;
using geom::Vec3;
using rovanta_model::render_view::Ball;
using rovanta_model::render_view::Robot;

const auto arena = rovanta_model::client_view::default_arena();

Vec3<float> column(const geom::Mat4<float>& m, int c) { return {m.m[c * 4], m.m[c * 4 + 1], m.m[c * 4 + 2]}; }
Vec3<float> apply(const geom::Mat4<float>& m, Vec3<float> p) {
  const auto r = m * p.extend(1.0f);
  return {r.x, r.y, r.z};
}

void expect_near(Vec3<float> got, Vec3<double> want, double tolerance, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

Vec3<double> unit(Vec3<double> v) { return v / v.len(); }

// A robot of radius 1 with its centre at height 1 on the floor, the ball far ahead in +z.
Robot standing() {
  Robot r;
  r.id = 1;
  r.radius = 1.0;
  r.position = {0.0, 1.0, 0.0};
  r.last_touch = Vec3<double>{0.0, 1.0, 0.0};
  return r;
}
Ball far_ball() {
  Ball b;
  b.position = {0.0, 1.0, 35.0};  // 35 ahead: within 50, but with no velocity the robot faces the ball anyway
  b.radius = 2.0;
  return b;
}

Pose pose_of(const Robot& robot, const RobotState& state, std::uint64_t tick, const Ball& ball) {
  return pose({robot, state, tick, 60, ball, arena});
}

TEST(RobotPose, StandingStillOnTheFloor) {
  const Robot robot = standing();
  const Pose p = pose_of(robot, fresh_state(robot.last_touch, 0, 0.0), 0, far_ball());
  expect_near(apply(p.body, {0, 0, 0}), {0.0, 1.1, 0.0}, 1e-6, "body origin lifted by 0.1 of the radius");
  expect_near(column(p.body, 1), {0.0, 0.35, 0.0}, 1e-6, "body upright");
  expect_near(column(p.body, 2), {0.0, 0.0, 0.35}, 1e-6, "body faces the ball");
  expect_near(apply(p.left_leg, {0, -1, 0}), {-0.2, 0.0, 0.0}, 1e-6, "left foot on the floor");
  expect_near(apply(p.right_leg, {0, -1, 0}), {0.2, 0.0, 0.0}, 1e-6, "right foot on the floor");
  expect_near(p.hands.first, {-0.5, 0.85, 0.0}, 1e-6, "first hand");
  expect_near(p.hands.second, {0.5, 0.85, 0.0}, 1e-6, "second hand");
  // The head's up leans by (0.1, 0, 0.1): its origin, 0.175 up the head frame from the pivot at
  // 1.5, sits at about 1.675, a little towards +x.
  const double lean = 0.175 / std::sqrt(1.01);
  expect_near(apply(p.head, {0, 0, 0}), {0.1 * lean, 1.5 + lean, 0.0}, 1e-6, "head origin");
}

TEST(RobotPose, RunningLeansAndSwingsWithSpeed) {
  struct Case {
    double speed;
    Vec3<double> up;  // the body's up direction
    double gait;      // shows as the body bob at tick 0: sin(0.5) * 0.05 * gait
  };
  const std::vector<Case> cases = {
      {15.0, unit({0.0, 1.0, 0.125}), 0.5},  // lean 0.5, gait 0.5
      {30.0, unit({0.0, 1.0, 0.5}), 1.0},    // lean 1, full gait
      {60.0, unit({0.0, 1.0, 0.5}), 1.0},    // both capped at 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    Robot robot = standing();
    robot.velocity = {0.0, 0.0, c.speed};
    Ball ball = far_ball();
    ball.position = {-60.0, 1.0, 0.0};  // beyond 50: the robot faces its velocity
    const Pose p = pose_of(robot, fresh_state(robot.last_touch, 0, 0.0), 0, ball);
    const Vec3<double> up = c.up;
    expect_near(column(p.body, 1) * (1.0f / 0.35f), up, 1e-6, "up");
    expect_near(column(p.body, 0) * (1.0f / 0.35f), {1.0, 0.0, 0.0}, 1e-6, "facing the velocity");
    const double lift = std::sin(0.5) * 0.05 * c.gait + 0.1;
    expect_near(apply(p.body, {0, 0, 0}), Vec3<double>{0.0, 1.0, 0.0} + up * lift, 1e-5, "bob");
    const Vec3<float> head_forward = column(p.head, 2);
    EXPECT_GT(head_forward.z, 0.3f) << "head faces the velocity too";
  }
}

TEST(RobotPose, AirborneAndWallTouchingRobotsHoldTheirHandsOut) {
  struct Case {
    std::string name;
    std::optional<Vec3<double>> last_touch;
    Vec3<double> velocity;
  };
  const std::vector<Case> cases = {
      {"in the air", std::nullopt, {0.0, 0.0, 0.0}},
      {"in the air, moving: no lean", std::nullopt, {0.0, 0.0, 15.0}},
      {"touching a wall", Vec3<double>{1.0, 0.0, 0.0}, {0.0, 0.0, 0.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Robot robot = standing();
    robot.last_touch = c.last_touch;
    robot.velocity = c.velocity;
    const Pose p = pose_of(robot, fresh_state(c.last_touch, 0, 0.0), 0, far_ball());
    expect_near(column(p.body, 1), {0.0, 0.35, 0.0}, 1e-6, "upright");
    // Ry(0.7) Rz(-+1) (0, -1.5, 0) * 0.3 + (-+0.5, 0.3, 0) in the body frame.
    expect_near(p.hands.first, {-0.789617, 1.056864, 0.243941}, 1e-5, "first hand");
    expect_near(p.hands.second, {0.789617, 1.056864, -0.243941}, 1e-5, "second hand");
  }
}

TEST(RobotPose, FarFromEverySurfaceTheRobotTumblesSixRadiansPerSecond) {
  Robot robot = standing();
  robot.position = {0.0, 10.0, 0.0};  // 10 from floor and ceiling
  robot.last_touch.reset();
  const RobotState state = fresh_state(std::nullopt, 120, 0.0);
  expect_near(Vec3<float>{float(state.spin_axis.x), float(state.spin_axis.y), float(state.spin_axis.z)},
              {1.0, 0.0, 0.0}, 0.0, "spin axis at angle 0");
  struct Case {
    std::uint64_t tick;
    double angle;
  };
  // One second later six radians; a step back before the start turns the other way.
  for (const Case c : {Case{120, 0.0}, Case{150, 3.0}, Case{180, 6.0}, Case{90, -3.0}}) {
    SCOPED_TRACE(c.tick);
    const Pose p = pose_of(robot, state, c.tick, far_ball());
    const Vec3<float> up = column(p.body, 1) * (1.0f / 0.35f);
    expect_near(up, {0.0, std::cos(c.angle), std::sin(c.angle)}, 1e-5, "up turned about x");
  }
}

TEST(RobotPose, FreshStateSpinAxisIsPerpendicularToTheTouchNormal) {
  struct Case {
    std::optional<Vec3<double>> touch;
    double angle;
    Vec3<double> axis;
  };
  const double h = std::sqrt(0.75);
  const std::vector<Case> cases = {
      {std::nullopt, 0.0, {1.0, 0.0, 0.0}},
      {std::nullopt, M_PI / 2, {0.0, 0.0, -1.0}},  // (cos, 0, -sin)
      // |y| exactly 0.5: reference axis y; u = n x y = (0, 0, h), v = u x n = (-h*0.5, h*h, 0)
      {Vec3<double>{h, 0.5, 0.0}, 0.0, {-h * 0.5, h * h, 0.0}},
      // |y| above 0.5: reference axis x; n = (0, 0.6, 0.8): u = (0, 0.8, -0.6), v = u x n = (1, 0, 0)
      {Vec3<double>{0.0, 0.6, 0.8}, 0.0, {1.0, 0.0, 0.0}},
  };
  for (const auto& c : cases) {
    const RobotState s = fresh_state(c.touch, 7, c.angle);
    EXPECT_EQ(s.start_tick, 7u);
    EXPECT_FALSE(s.hand_positions.has_value());
    EXPECT_NEAR(s.spin_axis.x, c.axis.x, 1e-12);
    EXPECT_NEAR(s.spin_axis.y, c.axis.y, 1e-12);
    EXPECT_NEAR(s.spin_axis.z, c.axis.z, 1e-12);
  }
}

TEST(RobotPose, TouchingRobotPoseDoesNotDependOnTheRandomAxis) {
  Robot robot = standing();
  robot.velocity = {3.0, 0.0, 4.0};
  const Pose a = pose_of(robot, fresh_state(robot.last_touch, 42, 0.3), 42, far_ball());
  const Pose b = pose_of(robot, fresh_state(robot.last_touch, 42, 4.1), 42, far_ball());
  EXPECT_EQ(a.body, b.body);
  EXPECT_EQ(a.left_leg, b.left_leg);
  EXPECT_EQ(a.first_hand, b.first_hand);
  EXPECT_EQ(a.head, b.head);
  EXPECT_EQ(a.hands, b.hands);
}

TEST(RobotPose, NitroHandsReachBackAgainstThePush) {
  struct Case {
    std::string name;
    Vec3<double> push;
    std::optional<std::pair<Vec3<double>, Vec3<double>>> hands;  // none: the standing hands
  };
  const std::vector<Case> cases = {
      {"forward, not of unit length", {0.0, 0.0, 2.0}, std::pair{Vec3<double>{-0.5, 1.3, -0.45}, Vec3<double>{0.5, 1.3, -0.45}}},
      {"straight up", {0.0, 1.0, 0.0}, std::pair{Vec3<double>{-0.5, 0.85, 0.0}, Vec3<double>{0.5, 0.85, 0.0}}},
      {"zero: no push, no NaN", {0.0, 0.0, 0.0}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Robot robot = standing();
    robot.applied_nitro = c.push;
    const Pose p = pose_of(robot, fresh_state(robot.last_touch, 0, 0.0), 0, far_ball());
    const auto want = c.hands.value_or(std::pair{Vec3<double>{-0.5, 0.85, 0.0}, Vec3<double>{0.5, 0.85, 0.0}});
    expect_near(p.hands.first, want.first, 1e-6, "first");
    expect_near(p.hands.second, want.second, 1e-6, "second");
  }
  // Forward push: the first hand's axes are the push, (0, -1, 0) and (1, 0, 0), scaled by 0.3.
  Robot robot = standing();
  robot.applied_nitro = Vec3<double>{0.0, 0.0, 1.0};
  const Pose p = pose_of(robot, fresh_state(robot.last_touch, 0, 0.0), 0, far_ball());
  expect_near(column(p.first_hand, 0), {0.0, 0.0, 0.3}, 1e-6, "x along the push");
  expect_near(column(p.first_hand, 1), {0.0, -0.3, 0.0}, 1e-6, "y");
  expect_near(column(p.first_hand, 2), {0.3, 0.0, 0.0}, 1e-6, "z");
  expect_near(column(p.second_hand, 0), {0.0, 0.0, -0.3}, 1e-6, "second x against the push");

  // Straight down has no side axis under the signed test: the hands stay finite.
  robot.applied_nitro = Vec3<double>{0.0, -1.0, 0.0};
  const Pose down = pose_of(robot, fresh_state(robot.last_touch, 0, 0.0), 0, far_ball());
  for (float v : down.first_hand.m) EXPECT_TRUE(std::isfinite(v));
  for (float v : down.second_hand.m) EXPECT_TRUE(std::isfinite(v));
  expect_near(down.hands.first, {-0.5, 1.75, 0.0}, 1e-6, "down: 0.45 above the hand height");
}

TEST(RobotPose, HeadLooksDownAtMostSlightlyAndNodsAtACloseBall) {
  // A ball far below: the facing (0, -6, 1) is lifted to head-up . facing = -0.1, then normalised.
  Robot robot = standing();
  Ball below;
  below.position = {0.0, -5.0, 1.0};
  below.radius = 2.0;  // far enough for no nod
  const Pose low = pose_of(robot, fresh_state(robot.last_touch, 0, 0.0), 0, below);
  expect_near(column(low.head, 2) * (1.0f / 0.35f), {0.287777, -0.454249, 0.843115}, 1e-5, "lifted facing");

  struct Case {
    double distance;  // of the ball centre, level with the robot's centre
    double radius;
    double nod;
  };
  const std::vector<Case> cases = {
      {6.0, 2.0, 0.0},                // gap halved 1.51: no nod
      {4.0, 2.0, 0.7609496028},       // gap halved 0.516
      {3.0, 1.0, 0.7528973938},       // gap halved 0.521
      {3.2, 2.0, 1.0},                // full nod
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    Ball ball;
    ball.position = {0.0, 1.0, c.distance};
    ball.radius = c.radius;
    const Pose p = pose_of(robot, fresh_state(robot.last_touch, 0, 0.0), 0, ball);
    // The head faces +z; the nod tips its up axis towards +z by the angle.
    EXPECT_NEAR(std::asin(column(p.head, 1).z / 0.35f), c.nod, 1e-5);
  }
}

}  // namespace
