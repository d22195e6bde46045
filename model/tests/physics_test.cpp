// Hand-computed cases of the tick simulation.
#include "fixed_match.hpp"
#include "model/game.hpp"
#include "model/mechanics/physics/collision.hpp"
#include "model/mechanics/physics/movement.hpp"
#include "model/mechanics/process_turn.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace {

using rovanta_model::Action;
using rovanta_model::Ball;
using rovanta_model::Game;
using rovanta_model::Robot;
using V3 = geom::Vec3<double>;
namespace mechanics = rovanta_model::mechanics;
namespace physics = rovanta_model::mechanics::physics;

using model_test::fixed_match;

// Linear search over game.robots by id. It throws std::out_of_range when no robot matches, so a
// wrong id fails the test loudly instead of yielding a bad reference. The returned reference
// points into the vector and is only valid while that vector is not resized.
Robot& robot_by_id(Game& game, std::uint64_t id) {
  for (Robot& robot : game.robots) {
    if (robot.id == id) return robot;
  }
  throw std::out_of_range("no robot with that id");
}

// Runs one whole turn through process_turn. Actions default to empty, so tests that need a command
// store it on the robot first with set_command.
void tick(Game& game, rovanta_model::ActionsOf<Action> actions = {}) { mechanics::process_turn(game, std::move(actions)); }

// Writes the action straight into the robot, bypassing the actions argument of process_turn, so
// the command stays in place across the following ticks.
void set_command(Game& game, std::uint64_t id, Action action) {
  Robot& robot = robot_by_id(game, id);
  robot.action = action;
}

// A robot resting on the floor at y = 1.0 (its radius) must come out bit-for-bit unchanged after
// 600 ticks. Each micro-tick's gravity and floor push-out therefore have to cancel exactly, not
// just approximately.
TEST(Tick, RobotAtRestOnTheFloorStaysExactlyThere) {
  Game game = fixed_match(1);
  const Robot start = robot_by_id(game, 1);
  ASSERT_EQ(start.position.y, 1.0);
  for (int i = 0; i < 600; ++i) tick(game);
  const Robot& robot = robot_by_id(game, 1);
  EXPECT_EQ(robot.position, start.position);
  EXPECT_EQ(robot.velocity, (V3{0, 0, 0}));
  EXPECT_EQ(robot.touch_normal, (V3{0, 1, 0}));
  EXPECT_EQ(robot.radius, 1.0);
  EXPECT_EQ(game.current_tick, 600u);
}

// Jump speed 15 is the maximum. The radius becomes 1.0 + 15 * (1.05 - 1.0) / 15 = 1.05 in the
// first micro-tick, and the robot leaves the floor only in the second.
TEST(Tick, FullJumpLeavesTheFloorInTheSecondMicroTick) {
  Game game = fixed_match(1);
  set_command(game, 1, Action{.target_velocity = {0, 0, 0}, .jump_speed = 15, .use_nitro = false});
  // One FirstHit is shared by every micro-tick below, as within a single tick.
  physics::FirstHit hits;
  mechanics::micro_tick(game, hits);
  {
    const Robot& robot = robot_by_id(game, 1);
    EXPECT_EQ(robot.radius, 1.05);
    EXPECT_EQ(robot.velocity.y, 15.0);
    EXPECT_TRUE(robot.touch_normal.has_value());
  }
  mechanics::micro_tick(game, hits);
  const Robot& robot = robot_by_id(game, 1);
  EXPECT_FALSE(robot.touch_normal.has_value());
  EXPECT_GT(robot.position.y, 1.05);
  // Airborne, the command no longer steers: only gravity acts.
  const double vy = robot.velocity.y;
  set_command(game, 1, Action{.target_velocity = {30, 0, 0}, .jump_speed = 15, .use_nitro = false});
  mechanics::micro_tick(game, hits);
  EXPECT_EQ(robot_by_id(game, 1).velocity.x, 0.0);
  // Gravity per micro-tick is 30 / (60 * 100) = 0.005 of speed.
  EXPECT_EQ(robot_by_id(game, 1).velocity.y, vy - 0.005);
}

// A command of 100 is clamped to the ground limit of 30, so it must give exactly the same state as
// a command of 30.
TEST(Tick, GroundSpeedIsLimitedTo30AndNitroUsesTheFullCommand) {
  struct Case {
    V3 target;
    bool nitro;
  };
  auto run = [](Case c) {
    // Each case builds a fresh match so the three runs do not share state.
    Game game = fixed_match(1, true);
    set_command(game, 1, Action{.target_velocity = c.target, .jump_speed = 0, .use_nitro = c.nitro});
    for (int i = 0; i < 30; ++i) tick(game);
    return robot_by_id(game, 1);
  };
  const Robot command_100 = run({{100, 0, 0}, false});
  const Robot command_30 = run({{30, 0, 0}, false});
  EXPECT_EQ(command_100.position, command_30.position);
  EXPECT_EQ(command_100.velocity, command_30.velocity);
  EXPECT_NEAR(command_100.velocity.x, 30.0, 1e-9);
  EXPECT_EQ(command_100.velocity.z, 0.0);
  // Nitro pushes towards the unlimited command even at full ground speed.
  const Robot with_nitro = run({{100, 0, 0}, true});
  EXPECT_EQ(with_nitro.applied_nitro, (V3{30, 0, 0}));
  EXPECT_GT(with_nitro.velocity.x, 30.0);
  // The boost costs fuel, so the starting 50 must have dropped.
  EXPECT_LT(with_nitro.nitro, 50.0);
}

// Per tick, 100 micro-ticks cost 100 * 0.005 / 0.6 ≈ 0.8333, which is five sixths. The starting 50
// therefore lasts 50 / (5/6) = 60 ticks.
TEST(Tick, NitroBurnsFiveSixthsOfAPointPerTickAndStopsWhenEmpty) {
  // Straight up: nitro's 30 upward just cancels gravity; each micro-tick buys
  // 0.005 of speed for 0.005 / 0.6 nitro.
  Game game = fixed_match(1, true);
  set_command(game, 1, Action{.target_velocity = {0, 100, 0}, .jump_speed = 0, .use_nitro = true});
  tick(game);
  const Robot& robot = robot_by_id(game, 1);
  // Expected value: 50 - 0.8333 ≈ 49.1667 after the first tick.
  EXPECT_NEAR(robot.nitro, 50.0 - 100 * (0.005 / 0.6), 1e-12);
  EXPECT_EQ(robot.applied_nitro, (V3{0, 30, 0}));
  EXPECT_FALSE(robot.touch_normal.has_value());
  // Ticks 2 through 60 bring the total to 60 ticks, which should empty the tank to within
  // rounding.
  for (int i = 1; i < 60; ++i) tick(game);
  EXPECT_NEAR(robot_by_id(game, 1).nitro, 0.0, 1e-9);
  // What is left cannot buy a change above the length threshold.
  tick(game);
  tick(game);
  EXPECT_GE(robot_by_id(game, 1).nitro, 0.0);
  // The velocity that the remaining fuel could still buy is nitro * 0.6. This must be too small to
  // count as a change, which is why applied_nitro stays unset.
  EXPECT_LE(robot_by_id(game, 1).nitro * 0.6, 1e-5);
  EXPECT_FALSE(robot_by_id(game, 1).applied_nitro.has_value());
}

// Masses are 2 for a robot and 1 for the ball. Impulse and push-out are split by inverse mass, so
// momentum and centre of mass must be unchanged. Afterwards the centres must sit exactly one sum
// of radii apart: 1 + 1 = 2 for two robots, 1 + 2 = 3 for robot and ball.
TEST(Collision, KeepsMomentumAndCentreOfMass) {
  struct Case {
    const char* what;
    V3 a_position, a_velocity, b_position, b_velocity;
  };
  const Case cases[] = {
      {"head on", {0, 5, 0}, {10, 0, 0}, {1.5, 5, 0}, {-10, 0, 0}},
      {"glancing", {0, 5, 0}, {3, -2, 7}, {1.2, 5.9, 0.4}, {-1, 4, -2}},
      {"one at rest", {0, 5, 0}, {0, 0, 0}, {0.3, 4.0, 1.0}, {0, 20, -30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Robot a = Robot::make(1, 0, c.a_position, false);
    // b is created at a's position and then moved, so only the case's positions matter.
    Robot b = Robot::make(2, 1, c.a_position, false);
    b.position = c.b_position;
    a.velocity = c.a_velocity;
    b.velocity = c.b_velocity;
    // The ball reuses b's position and velocity, so the same geometry is also checked against a
    // body of radius 2 and mass 1.
    Ball ball = Ball::at_kick_off(0);
    ball.position = c.b_position;
    ball.velocity = c.b_velocity;

    physics::FirstHit hits;
    // Robot and robot: masses 2 and 2.
    const V3 momentum = a.velocity * 2.0 + b.velocity * 2.0;
    const V3 centre = (a.position * 2.0 + b.position * 2.0) / 4.0;
    // A null generator is passed here, as in the head-on test, where the impulse factor is 1.5.
    physics::collide(a, b, nullptr, hits);
    const V3 momentum_after = a.velocity * 2.0 + b.velocity * 2.0;
    const V3 centre_after = (a.position * 2.0 + b.position * 2.0) / 4.0;
    EXPECT_NEAR((momentum_after - momentum).len(), 0.0, 1e-12);
    EXPECT_NEAR((centre_after - centre).len(), 0.0, 1e-12);
    EXPECT_NEAR((b.position - a.position).len(), 2.0, 1e-12);

    // Robot and ball: masses 2 and 1.
    Robot r = Robot::make(1, 0, c.a_position, false);
    r.velocity = c.a_velocity;
    const V3 momentum_rb = r.velocity * 2.0 + ball.velocity * 1.0;
    const V3 centre_rb = (r.position * 2.0 + ball.position * 1.0) / 3.0;
    physics::collide(r, ball, nullptr, hits);
    EXPECT_NEAR(((r.velocity * 2.0 + ball.velocity) - momentum_rb).len(), 0.0, 1e-12);
    EXPECT_NEAR((((r.position * 2.0 + ball.position) / 3.0) - centre_rb).len(), 0.0, 1e-12);
    EXPECT_NEAR((ball.position - r.position).len(), 3.0, 1e-12);
  }
}

// Centres are 1.5 apart against a sum of radii of 2, so the penetration is 0.5. With equal masses
// each robot is pushed out 0.25: a goes from 0 to -0.25, b from 1.5 to 1.75.
TEST(Collision, HeadOnRestitutionIsOneAndAHalfWithoutGenerator) {
  Robot a = Robot::make(1, 0, {0, 5, 0}, false);
  Robot b = Robot::make(2, 1, {1.5, 5, 0}, false);
  a.velocity = {10, 0, 0};
  b.velocity = {-10, 0, 0};
  physics::FirstHit hits;
  physics::collide(a, b, nullptr, hits);
  // dv = -20, impulse = 1.5 * -20 = -30 along x, half to each.
  EXPECT_EQ(a.velocity, (V3{-5, 0, 0}));
  EXPECT_EQ(b.velocity, (V3{5, 0, 0}));
  EXPECT_EQ(a.position, (V3{-0.25, 5, 0}));
  EXPECT_EQ(b.position, (V3{1.75, 5, 0}));
  // life = min(20 * 0.01 * 0.5, 0.3) = 0.1: not above 0.1, no flash.
  EXPECT_FALSE(hits.hit.has_value());
}

// With both centres at the same point there is no direction between them, so the push goes along
// +y. The penetration of 3 is split by inverse mass: the robot takes 0.5 / 1.5 and moves down 1 to
// y = 4; the ball takes 1 / 1.5 and moves up 2 to y = 7.
TEST(Collision, CoincidentCentresAreSeparatedUpwardsWithoutNaN) {
  Robot robot = Robot::make(1, 0, {3, 5, 7}, false);
  Ball ball = Ball::at_kick_off(0);
  ball.position = {3, 5, 7};
  ball.velocity = {0, -10, 0};
  physics::FirstHit hits;
  physics::collide(robot, ball, nullptr, hits);
  EXPECT_EQ(robot.position, (V3{3, 5 - 3.0 * (0.5 / 1.5), 7}));
  EXPECT_EQ(ball.position, (V3{3, 5 + 3.0 * (1.0 / 1.5), 7}));
  for (double v : {robot.velocity.x, robot.velocity.y, robot.velocity.z, ball.velocity.x, ball.velocity.y,
                   ball.velocity.z}) {
    EXPECT_TRUE(std::isfinite(v));
  }
  // After separation the ball, above the robot, must be moving up relative to it.
  EXPECT_GT(ball.velocity.y, robot.velocity.y);

  // Two robots dropped onto the same spot in a match keep a NaN-free state.
  Game game = fixed_match(2);
  robot_by_id(game, 2).position = robot_by_id(game, 1).position;
  for (int i = 0; i < 5; ++i) tick(game);
  for (const Robot& r : game.robots) {
    EXPECT_TRUE(std::isfinite(r.position.x) && std::isfinite(r.position.y) && std::isfinite(r.position.z));
  }
}

TEST(Collision, BallBouncesOffTheFloorWithRestitution07AndSpins) {
  // The ball starts partly inside the floor and is pushed out to y = 2.0, its radius.
  Ball ball = Ball::at_kick_off(1.9);
  ball.velocity = {5, -10, 0};
  physics::collide_ball_with_arena(ball, rovanta_model::client_view::default_arena());
  EXPECT_EQ(ball.position.y, 2.0);
  // The normal speed of -10 is reflected with restitution 0.7, giving 7. The tangential x speed of
  // 5 is untouched.
  EXPECT_EQ(ball.velocity, (V3{5, 7, 0}));
  // 0.1 * cross((0, 2, 0), (5, 7, 0)) * 0.7 = (0, 0, -0.7) up to rounding.
  EXPECT_EQ(ball.angular_velocity.x, 0.0);
  EXPECT_EQ(ball.angular_velocity.y, 0.0);
  EXPECT_NEAR(ball.angular_velocity.z, -0.7, 1e-15);

  // Moving away from the surface: pushed out, no bounce, no spin change.
  Ball leaving = Ball::at_kick_off(1.9);
  leaving.velocity = {5, 3, 0};
  physics::collide_ball_with_arena(leaving, rovanta_model::client_view::default_arena());
  EXPECT_EQ(leaving.position.y, 2.0);
  EXPECT_EQ(leaving.velocity, (V3{5, 3, 0}));
  EXPECT_EQ(leaving.angular_velocity, (V3{0, 0, 0}));
}

// The turn of a micro-tick is kept between micro-ticks; every change of spin
// (to another value, to none, back to an earlier one) must turn the ball by
// the new spin, exactly as working it out afresh does.
TEST(Movement, BallTurnFollowsEveryChangeOfSpin) {
  // Reference turn: rotate by angle |w| about the axis w / |w|, where w = spin * dt. The new turn
  // is premultiplied onto the current rotation and renormalised. Below eps the rotation is left as
  // it is.
  const auto fresh_turn = [](const Ball& ball) {
    const V3 w = ball.angular_velocity * rovanta_model::constants::microtick_dt;
    const double w_len = w.len();
    if (!(w_len > rovanta_model::constants::eps)) return ball.rotation;
    return (geom::Quat<double>::from_axis_angle(w / w_len, w_len) * ball.rotation).normalize();
  };
  // The sequence repeats a spin, changes axis, drops to zero, returns to an earlier value and
  // passes through a near-zero spin. This exercises every path where a kept turn could go stale.
  const V3 spins[] = {{0, 0, 3}, {0, 0, 3}, {2, 0, 0}, {0, 0, 0}, {2, 0, 0}, {0, 0, 3}, {1e-9, 0, 0}, {0, -7, 1}};
  Ball ball = Ball::at_kick_off(2.0);
  for (const V3& spin : spins) {
    ball.angular_velocity = spin;
    const geom::Quat<double> expected = fresh_turn(ball);
    physics::move_ball(ball);
    EXPECT_EQ(ball.rotation, expected) << spin.x << " " << spin.y << " " << spin.z;
  }
}

// One micro-tick of robot motion written plainly: every length taken with a
// square root, every limit with `clamp`, every change applied by a branch.
Robot plain_motion(Robot robot) {
  namespace c = rovanta_model::constants;
  const double dt = c::microtick_dt;
  // Ground steering only happens while touching a surface.
  if (robot.touch_normal) {
    const V3 n = *robot.touch_normal;
    V3 target = robot.action.target_velocity.clamp(c::robot_max_ground_speed);
    // Removes the target's component along the touch normal so steering stays in the surface
    // plane. With n = (0, 1, 0), (3, 7, 0) becomes (3, 0, 0).
    target = target - n * geom::dot(n, target);
    const V3 u = target - robot.velocity;
    const double u_len = u.len();
    if (u_len > c::eps) {
      // Steering strength is scaled by n.y. It is full 100 on the floor, 80 on the slope (0.6,
      // 0.8, 0), and zero on walls or ceilings, where n.y ≤ 0.
      const double acceleration = c::robot_acceleration * std::max(0.0, n.y);
      // The step is clamped to u_len so velocity never overshoots the target.
      robot.velocity = robot.velocity + ((u.normalize() * acceleration) * dt).clamp(u_len);
    }
  }
  // applied_nitro is cleared each micro-tick and set again only when a boost is actually applied.
  robot.applied_nitro.reset();
  if (robot.action.use_nitro) {
    // Nitro aims at the unclamped command. Its step is limited by what the remaining fuel can buy,
    // nitro * 0.6.
    const V3 u = (robot.action.target_velocity - robot.velocity).clamp(robot.nitro * c::nitro_point_velocity_change);
    const double u_len = u.len();
    if (u_len > c::eps) {
      const V3 a = u.normalize() * c::robot_nitro_acceleration;
      const V3 dv = (a * dt).clamp(u_len);
      robot.applied_nitro = a;
      robot.velocity = robot.velocity + dv;
      // The cost in fuel is the speed bought divided by 0.6, floored at zero so rounding cannot
      // drive the tank negative.
      robot.nitro = std::max(0.0, robot.nitro - dv.len() / c::nitro_point_velocity_change);
    }
  }
  robot.position.x = robot.position.x + robot.velocity.x * dt;
  // Position moves with the velocity from before gravity, minus a fixed fall term. Velocity loses
  // gravity only afterwards.
  robot.position.y = (robot.position.y + robot.velocity.y * dt) - c::gravity_fall_per_microtick;
  robot.position.z = robot.position.z + robot.velocity.z * dt;
  robot.velocity.y = robot.velocity.y - c::gravity_speed_per_microtick;
  robot.velocity = robot.velocity.clamp(c::max_entity_speed);
  // With jump speed 7.5 the radius is 7.5 * 0.05 / 15 + 1.0 = 1.025.
  robot.radius = (robot.action.jump_speed * (c::robot_max_radius - c::robot_min_radius)) / c::robot_max_jump_speed +
                 c::robot_min_radius;
  return robot;
}

// Compares raw bytes, so -0.0 differs from 0.0 and identical NaNs compare equal, unlike ==.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool same_bits(const V3& a, const V3& b) { return same_bits(a.x, b.x) && same_bits(a.y, b.y) && same_bits(a.z, b.z); }

// Motion decides whether to steer, and whether to limit the step, from
// squared lengths where they are clear. Lengths of u (target less velocity)
// at and around each threshold (eps, the step of a micro-tick for ground
// control and for nitro) must give the plain formulas' bits, -0.0 kept.
TEST(Movement, RobotMotionMatchesThePlainFormulasBitForBit) {
  namespace c = rovanta_model::constants;
  // With 6000 micro-ticks a second, ground_step ≈ 0.016667 and nitro_step = 30 / 6000 = 0.005.
  const double ground_step = c::robot_acceleration * c::microtick_dt;
  const double nitro_step = c::robot_nitro_acceleration * c::microtick_dt;
  // Lengths sit a few ulps to a few millionths either side of eps, nitro_step and ground_step.
  // These are the places where a decision made on squared lengths could disagree with one made on
  // plain lengths.
  const double lengths[] = {0.0,
                            1e-300,
                            c::eps * 0.9999994,
                            c::eps * 0.9999996,
                            c::eps * (1 - 1e-16),
                            c::eps,
                            c::eps * (1 + 2e-16),
                            c::eps * 1.0000004,
                            0.003,
                            nitro_step * (1 - 1e-9),
                            nitro_step,
                            nitro_step * (1 + 4e-7),
                            nitro_step * 1.000002,
                            0.01,
                            ground_step * 0.9999994,
                            ground_step * (1 - 1e-15),
                            ground_step,
                            ground_step * (1 + 1e-15),
                            ground_step * 1.0000004,
                            ground_step * 1.000002,
                            1.0,
                            45.0};
  const V3 directions[] = {{1, 0, 0}, {0.6, 0, -0.8}, {-0.48, 0.6, 0.64}};
  // The normals cover floor, slope, ceiling, wall and airborne (no normal).
  const std::optional<V3> normals[] = {V3{0, 1, 0}, V3{0.6, 0.8, 0}, V3{0, -1, 0}, V3{0, 0, -1}, std::nullopt};
  struct Nitro {
    bool use;
    double amount;
  };
  // Nitro states: off, full, empty, a fuel budget exactly at 1e-5, and a budget of 0.004, just
  // under one micro-tick's nitro_step of 0.005.
  const Nitro nitros[] = {{false, 50.0}, {true, 50.0}, {true, 0.0}, {true, 1e-5 / 0.6}, {true, 0.004 / 0.6}};
  // -0.0 tests the sign of zero; (40, 0, 10) exceeds the ground limit; (3, 7, 0) carries a
  // vertical part that the normal projection removes.
  const V3 commands[] = {{12, 0, -5}, {-0.0, 0, 0}, {40, 0, 10}, {3, 7, 0}};

  std::vector<Robot> robots;
  for (const V3& command : commands) {
    for (const auto& normal : normals) {
      for (const double length : lengths) {
        for (const V3& direction : directions) {
          for (const Nitro& nitro : nitros) {
            // Ids come from the running count, so each of the 4 * 5 * 22 * 3 * 5 = 6600 robots is
            // named uniquely in failure messages.
            Robot robot = Robot::make(robots.size() + 1, 0, {1.0, 1.0, -2.0}, true);
            robot.action = Action{.target_velocity = command, .jump_speed = 7.5, .use_nitro = nitro.use};
            robot.touch_normal = normal;
            robot.nitro = nitro.amount;
            // u = limited command less velocity, `length` long along `direction`.
            robot.velocity = command.clamp(c::robot_max_ground_speed) - direction * length;
            // A zero vertical speed is replaced by -0.0 so the sign of zero must survive the
            // motion code.
            robot.velocity.y = robot.velocity.y == 0.0 ? -0.0 : robot.velocity.y;
            robots.push_back(robot);
          }
        }
      }
    }
  }
  // Three micro-ticks, every robot in one call, as a tick runs them.
  std::vector<Robot> expected = robots;
  std::vector<Robot*> order;
  for (Robot& robot : robots) order.push_back(&robot);
  for (int step = 0; step < 3; ++step) {
    // A fresh ball each step, since only the robots are compared.
    Ball ball = Ball::at_kick_off(2.0);
    physics::move_robots_and_ball(order, ball);
    for (std::size_t i = 0; i < robots.size(); ++i) {
      expected[i] = plain_motion(expected[i]);
      const Robot& got = robots[i];
      const Robot& want = expected[i];
      const bool same = same_bits(got.position, want.position) && same_bits(got.velocity, want.velocity) &&
                        same_bits(got.nitro, want.nitro) && same_bits(got.radius, want.radius) &&
                        got.applied_nitro.has_value() == want.applied_nitro.has_value() &&
                        (!got.applied_nitro || same_bits(*got.applied_nitro, *want.applied_nitro));
      EXPECT_TRUE(same) << "robot " << got.id << " step " << step << ": velocity " << got.velocity.x << " "
                        << got.velocity.y << " " << got.velocity.z << ", expected " << want.velocity.x << " "
                        << want.velocity.y << " " << want.velocity.z;
    }
  }
}

// Robot 1 sits at the first pack's position with 60 fuel and comes out with 100. Robot 2 sits on
// another pack with a full tank.
TEST(Tick, NitroPackIsTakenOnceAndRespawnsAfter600Ticks) {
  Game game = fixed_match(1, true);
  Robot& taker = robot_by_id(game, 1);
  taker.position = {-20, 1, -30};
  taker.nitro = 60;
  Robot& full = robot_by_id(game, 2);
  full.position = {20, 1, 30};
  full.nitro = 100;
  tick(game);
  EXPECT_EQ(robot_by_id(game, 1).nitro, 100.0);
  // After the tick in which it was taken, the 600-tick respawn counter reads 599. The render view
  // holds it unsigned, the player view signed.
  EXPECT_EQ(game.render_view().nitro_packs[0].respawn_ticks, 599u);
  EXPECT_EQ(game.player_view(0).nitro_packs[0].respawn_ticks, 599);
  // A full tank never takes a pack.
  EXPECT_FALSE(game.nitro_packs[3].respawn_ticks.has_value());

  // Robot 1 is moved off the pack so it cannot take the pack again once it returns.
  robot_by_id(game, 1).position = {0, 1, -20};
  // 599 - 598 = 1 tick left; the next tick brings the pack back.
  for (int i = 0; i < 598; ++i) tick(game);
  EXPECT_EQ(game.nitro_packs[0].respawn_ticks, 1u);
  tick(game);
  EXPECT_FALSE(game.nitro_packs[0].respawn_ticks.has_value());
}

// The depth is 80, so the goal line is at z = 40. With a ball radius of 2, a centre past 42 is
// fully over the line.
TEST(Tick, GoalScoresPausesFor120TicksThenKicksOff) {
  Game game = fixed_match(2);
  const std::vector<Robot> kick_off = game.robots;
  // Beyond the positive goal line, rolling back towards the field.
  game.ball.position = {0, 5, 42.5};
  game.ball.velocity = {0, 0, -5};
  // Robot 1 is displaced so that the final comparison with the kick-off snapshot shows the reset
  // put it back.
  robot_by_id(game, 1).position = {5, 1, 5};
  tick(game);
  // A goal at positive z scores for the first player (index 0).
  EXPECT_EQ(game.scores, (std::vector<std::uint64_t>{1, 0}));
  // The 120-tick pause has one tick already spent, leaving 119.
  EXPECT_EQ(game.render_view().reset_ticks, 119);
  EXPECT_EQ(game.ball.velocity.z, 0.0);
  EXPECT_GT(game.ball.position.z, 42.0);

  // During the pause no further goal counts.
  game.ball.position = {0, 5, -42.5};
  // After 118 more ticks, 1 tick of the pause remains; the next tick restores the kick-off.
  for (int i = 0; i < 118; ++i) tick(game);
  EXPECT_EQ(game.scores, (std::vector<std::uint64_t>{1, 0}));
  EXPECT_EQ(game.reset_ticks, 1);
  tick(game);
  EXPECT_FALSE(game.reset_ticks.has_value());
  EXPECT_EQ(game.robots, kick_off);
  EXPECT_EQ(game.ball.position, (V3{0, 2, 0}));
  EXPECT_EQ(game.ball.velocity, (V3{0, 0, 0}));
  EXPECT_EQ(game.scores, (std::vector<std::uint64_t>{1, 0}));
  // One scoring tick plus 119 pause ticks gives a total of 120.
  EXPECT_EQ(game.current_tick, 120u);
}

TEST(Tick, BallInTheNegativeGoalScoresForTheSecondPlayer) {
  Game game = fixed_match(1);
  game.ball.position = {0, 5, -42.5};
  tick(game);
  EXPECT_EQ(game.scores, (std::vector<std::uint64_t>{0, 1}));
}

// Robots 1 and 2 are 1.9 apart, less than 2, and close at a relative speed of 120. Following the
// head-on test's formula, life = min(120 * 0.01 * 0.5, 0.3) = 0.3, the cap.
TEST(Tick, OnlyTheFirstHitOfATickIsKept) {
  Game game = fixed_match(1);
  // Robots 1 and 2 overlap and close in fast: they hit in the first
  // micro-tick; robot 2 then runs into the ball later in the same tick.
  Robot& a = robot_by_id(game, 1);
  Robot& b = robot_by_id(game, 2);
  a.position = {-1.0, 1, -10};
  b.position = {0.9, 1, -10};
  a.velocity = {60, 0, 0};
  b.velocity = {-60, 0, 0};
  game.ball.position = {-3.9, 2, -10};
  tick(game);
  ASSERT_EQ(game.hits.size(), 1u);
  // The robot-robot hit carries no player_index here.
  EXPECT_FALSE(game.hits[0].player_index.has_value());
  EXPECT_EQ(game.hits[0].life, 0.3);
  // The later robot-ball hit happened, hard enough for a flash of its own.
  EXPECT_LT(game.ball.velocity.x, -20.0);
  EXPECT_EQ(game.render_view().hits, game.hits);
  tick(game);
  // With nothing colliding in the next tick, the list is emptied.
  EXPECT_TRUE(game.hits.empty());
}

}  // namespace
