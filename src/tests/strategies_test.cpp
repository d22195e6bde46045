/*
 * Checks the two built-in strategies and the parse wrapper by building client views by hand and
 * comparing each returned action field by field. The helpers fill only what the strategies read: a
 * fixed arena, robots at height 1 that touch the ground unless told otherwise, and a ball at rest
 * unless given a velocity. The helper strategy's table covers its choice of role, its run at a
 * resting ball and its keeping. Every expected keeper velocity is the gap to the target times 30.
 */
#include "rovanta/strategies/go_to_ball.hpp"
#include "rovanta/strategies/helper.hpp"
#include "rovanta/strategies/strategy.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace client_view = rovanta_model::client_view;

// Only these fields are set; every other field of Rules keeps its default.
client_view::Rules rules(std::int32_t team_size) {
  client_view::Rules rules;
  rules.team_size = team_size;
  rules.arena.width = 60;
  rules.arena.depth = 80;
  rules.arena.bottom_radius = 3;
  rules.arena.goal_width = 30;
  return rules;
}

client_view::Robot robot(std::int32_t id, double x, double z, bool teammate = true, bool touch = true) {
  client_view::Robot robot;
  robot.id = id;
  robot.is_teammate = teammate;
  robot.x = x;
  robot.y = 1;
  robot.z = z;
  robot.touch = touch;
  return robot;
}

client_view::Game view(std::vector<client_view::Robot> robots, client_view::Ball ball) {
  client_view::Game game;
  game.robots = std::move(robots);
  game.ball = ball;
  return game;
}

client_view::Ball ball(double x, double y, double z, double vx = 0, double vy = 0, double vz = 0) {
  return client_view::Ball{x, y, z, vx, vy, vz, 2.0};
}

struct Expected {
  double x, y, z, jump;
  bool nitro;
};

// Velocities are compared within 1e-9 so that arithmetic such as 20 / 0.7 passes, while the jump
// speed and the nitro flag must match exactly.
void expect_action(const client_view::Action& action, const Expected& expected, const std::string& name) {
  EXPECT_NEAR(action.target_velocity_x, expected.x, 1e-9) << name;
  EXPECT_NEAR(action.target_velocity_y, expected.y, 1e-9) << name;
  EXPECT_NEAR(action.target_velocity_z, expected.z, 1e-9) << name;
  EXPECT_EQ(action.jump_speed, expected.jump) << name;
  EXPECT_EQ(action.use_nitro, expected.nitro) << name;
}

TEST(HelperStrategy, RolesInterceptionAndKeeping) {
  // A keeper at z = -10 is sent at (keeper_z + 10) * 30 = (-37 + 10) * 30 = -810 along z, and one
  // at x = 4 is sent at -4 * 30 = -120 along x.
  constexpr double keeper_z = 3.0 - 40.0;
  struct Case {
    std::string name;
    std::int32_t team_size;
    std::vector<client_view::Robot> robots;  // the first one is asked
    client_view::Ball ball;
    Expected expected;
  };
  // The attacker case expects 20 / 0.7 ≈ 28.6 along z, because the ball lies 20 ahead (25 - 5). A
  // ball at x = 5 is matched along x (5 * 30 = 150) with jump 15. At x = 20 the robot is centred
  // instead.
  const Case cases[] = {
      {"airborne", 2, {robot(1, 3, 5, true, false)}, ball(0, 2, 25), {0, -100, 0, 0, true}},
      {"attacker meets a resting ball ahead at t = 0.7", 2, {robot(2, 0, 5), robot(1, 0, -10)}, ball(0, 2, 25),
       {0, 0, 20.0 / 0.7, 0, false}},
      {"keeper is the one nearer to the own goal", 2, {robot(1, 0, -10), robot(2, 0, 5)}, ball(0, 2, 25),
       {0, 0, (keeper_z + 10) * 30, 0, false}},
      {"equal z: both keep", 2, {robot(1, 4, 5), robot(2, -4, 5)}, ball(0, 2, 25),
       {-4 * 30.0, 0, (keeper_z - 5) * 30, 0, false}},
      {"opponents do not count for the role", 2, {robot(1, 0, 5), robot(3, 0, -30, false)}, ball(0, 2, 25),
       {0, 0, (keeper_z - 5) * 30, 0, false}},
      {"single robot attacks, ball behind: keeper rule", 1, {robot(1, 2, 5)}, ball(0, 2, -5),
       {-2 * 30.0, 0, (keeper_z - 5) * 30, 0, false}},
      {"ball heading into the goal mouth: block and jump", 2, {robot(1, 0, -36)}, ball(5, 2, -35, 0, 0, -20),
       {5 * 30.0, 0, (keeper_z + 36) * 30, 15, false}},
      {"crossing outside the goal mouth: centre, no jump", 2, {robot(1, 0, -36)}, ball(20, 2, -35, 0, 0, -20),
       {0, 0, (keeper_z + 36) * 30, 0, false}},
      {"ball moving away: centre", 2, {robot(1, 6, -36)}, ball(20, 2, -35, 0, 0, 0.5),
       {-6 * 30.0, 0, (keeper_z + 36) * 30, 0, false}},
  };
  const rovanta::strategies::helper::MyStrategy strategy;
  for (const Case& c : cases) {
    const auto game = view(c.robots, c.ball);
    // The robot asked is always the first in the list. The team size decides between the one-robot
    // case and the two-robot cases.
    expect_action(strategy.act(c.robots.front(), rules(c.team_size), game), c.expected, c.name);
  }
}

TEST(GoToBallStrategy, FullSpeedTowardsTheBallAndStillWhenAtIt) {
  const rovanta::strategies::go_to_ball::MyStrategy strategy;
  const auto me = robot(1, 0, 0);
  // The ball is straight above, 8 up from the robot at y = 1, so the whole speed of 30 goes along
  // y.
  expect_action(strategy.act(me, rules(2), view({me}, ball(0, 9, 0))), {0, 30, 0, 0, false}, "straight above");
  // The offset (3, 0, 4) has length 5, so the direction scaled to 30 gives 3/5 * 30 = 18 and 4/5 *
  // 30 = 24.
  expect_action(strategy.act(me, rules(2), view({me}, ball(3, 1, 4))), {18, 0, 24, 0, false}, "3-4-5");
  const auto at_ball = strategy.act(me, rules(2), view({me}, ball(0, 1, 0)));
  expect_action(at_ball, {0, 0, 0, 0, false}, "centres coincide");
  // A zero-length offset must give zero and must not give a NaN from dividing by the length.
  EXPECT_FALSE(std::isnan(at_ball.target_velocity_x));
}

TEST(StrategyWrapper, CommandsOnlyOwnRobotsByIdAndParseKnowsTwoNames) {
  auto player = rovanta::strategies::parse("go_to_ball");
  ASSERT_NE(player, nullptr);
  // Robot 3 is an opponent, so only ids 1 and 2 get actions, and go_to_ball adds no debug text.
  auto reply = player->get_action(rules(2), view({robot(3, 0, 0, false), robot(2, 1, 0), robot(1, -1, 0)}, ball(0, 1, 9)));
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->actions.size(), 2u);
  EXPECT_TRUE(reply->actions.contains(1));
  EXPECT_TRUE(reply->actions.contains(2));
  EXPECT_FALSE(reply->custom.has_value());

  EXPECT_NE(rovanta::strategies::parse("helper"), nullptr);
  // Names match exactly, so another case, a hyphen, a trailing space or an empty name each give
  // nullptr.
  for (const char* name : {"Helper", "go-to-ball", "helper ", ""}) EXPECT_EQ(rovanta::strategies::parse(name), nullptr);
}

}  // namespace
