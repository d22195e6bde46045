// The game interface: command conversion, mirrored player views, crash flags,
// the end test and the results file.
#include "fixed_match.hpp"
#include "model/game.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

using rovanta_model::Game;
namespace cv = rovanta_model::client_view;
using V3 = geom::Vec3<double>;

// Every match here has two players and gets the built-in arena directly, so no arena.json is read.
Game match(rovanta_model::Options options) { return Game::init_with_arena(2, std::move(options), cv::default_arena()); }

using model_test::fixed_match;

// from_client maps NaN and infinities to 0, and it also zeroes a velocity component of 1e5 or -1e5
// while letting 99999.5 through. The jump speed goes to 0 when negative or 1e9, and 20 is limited
// to 15. to_client gives back the same five values.
TEST(ActionConversion, LimitsEveryNumberAndTheJumpSpeed) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  struct Case {
    cv::Action in;
    rovanta_model::Action out;
  };
  const Case cases[] = {
      {{1, -2, 3, 4, true}, {{1, -2, 3}, 4, true}},
      {{1e5, -1e5, 99999.5, 0, false}, {{0, 0, 99999.5}, 0, false}},
      {{nan, inf, -inf, nan, false}, {{0, 0, 0}, 0, false}},
      {{0, 0, 0, -3, false}, {{0, 0, 0}, 0, false}},
      {{0, 0, 0, 20, false}, {{0, 0, 0}, 15, false}},
      {{0, 0, 0, 1e9, false}, {{0, 0, 0}, 0, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rovanta_model::Action::from_client(c.in), c.out) << c.in.target_velocity_x << " " << c.in.jump_speed;
  }
  const rovanta_model::Action command{{1.5, -2, 3}, 7, true};
  EXPECT_EQ(command.to_client(), (cv::Action{1.5, -2, 3, 7, true}));
}

// For player index 1, z, velocity_z and touch_normal_z change sign, while x and the other
// components stay. Nitro pack 1 at (-20, 1, 30) appears at z -30 with id 2. Player ids are 1 and
// 2, and robots[2] is the first robot of player id 2.
TEST(PlayerView, SecondPlayerSeesTheArenaMirroredInZ) {
  rovanta_model::Options options;
  options.disable_random = true;
  options.nitro = true;
  Game game = match(options);
  game.robots[0].position = {3, 4, 10};
  game.robots[0].velocity = {1, 2, 5};
  game.robots[0].touch_normal = V3{0.6, 0, 0.8};
  game.ball.position = {1, 2, -7};
  game.ball.velocity = {0, 0, 4};

  const cv::Game mine = game.player_view(0);
  const cv::Game theirs = game.player_view(1);
  EXPECT_EQ(mine.robots[0].z, 10.0);
  EXPECT_EQ(theirs.robots[0].z, -10.0);
  EXPECT_EQ(theirs.robots[0].x, 3.0);
  EXPECT_EQ(theirs.robots[0].velocity_z, -5.0);
  EXPECT_EQ(theirs.robots[0].touch_normal_x, 0.6);
  EXPECT_EQ(theirs.robots[0].touch_normal_z, -0.8);
  EXPECT_EQ(theirs.ball.z, 7.0);
  EXPECT_EQ(theirs.ball.velocity_z, -4.0);
  EXPECT_EQ(theirs.nitro_packs[1].z, -30.0);
  EXPECT_EQ(theirs.nitro_packs[1].id, 2);

  // Ids, ownership and the "me" flags.
  ASSERT_EQ(theirs.players.size(), 2u);
  EXPECT_FALSE(theirs.players[0].me);
  EXPECT_TRUE(theirs.players[1].me);
  EXPECT_EQ(theirs.players[1].id, 2);
  EXPECT_EQ(theirs.robots[2].player_id, 2);
  EXPECT_TRUE(theirs.robots[2].is_teammate);
  EXPECT_FALSE(mine.robots[2].is_teammate);
  // Each player sees its own robots start on the negative-z half.
  EXPECT_LT(game.player_view(1).robots[3].z, 0.0);
  EXPECT_LT(game.player_view(0).robots[1].z, 0.0);
}

// The outer key is the player index and the inner key the robot id. With one robot a side, robot 2
// starts at z 20, and its +5 command becomes -5 in the world, so one turn already moves it towards
// negative z.
TEST(ProcessTurn, SecondPlayersCommandIsUnmirrored) {
  Game game = fixed_match(1);
  // Robot 2 belongs to player index 1.
  game.process_turn({{1, {{2, cv::Action{0, 0, 5, 0, false}}}}});
  const rovanta_model::Robot& robot = game.robots[1];
  ASSERT_EQ(robot.id, 2u);
  EXPECT_EQ(robot.action.target_velocity, (V3{0, 0, -5}));
  EXPECT_LT(robot.velocity.z, 0.0);
  EXPECT_LT(robot.position.z, 20.0);
}

// A player absent from the map, or present with an empty one, leaves its robots' last actions in
// force. An empty outer map does too.
TEST(ProcessTurn, RobotsWithoutANewCommandKeepTheirLastOne) {
  Game game = fixed_match(1);
  game.process_turn({{0, {{1, cv::Action{10, 0, 0, 0, false}}}}, {1, {}}});
  game.process_turn({{0, {}}, {1, {}}});
  EXPECT_EQ(game.robots[0].action.target_velocity, (V3{10, 0, 0}));
  game.process_turn({});
  EXPECT_EQ(game.robots[0].action.target_velocity, (V3{10, 0, 0}));
}

// A player counts as crashed only when its index is absent from the turn's map; an empty inner map
// is not a crash. The flags are recomputed each turn and shown in the view as strategy_crashed.
TEST(ProcessTurn, CrashFlagsDescribeTheLastTickOnly) {
  Game game = fixed_match(1);
  game.process_turn({{0, {}}});
  EXPECT_EQ(game.crashed, (std::array<bool, 2>{false, true}));
  EXPECT_TRUE(game.player_view(0).players[1].strategy_crashed);
  game.process_turn({{0, {}}, {1, {}}});
  EXPECT_EQ(game.crashed, (std::array<bool, 2>{false, false}));
  game.process_turn({});
  EXPECT_EQ(game.crashed, (std::array<bool, 2>{true, true}));
}

// Rules hold the limit as a 32-bit signed number. Values above 2147483647 saturate there, so 2^32
// + 5 does not wrap to 5.
TEST(Rules, TickLimitBeyond32BitsReachesStrategiesAsTheLargestI32) {
  struct Case {
    std::uint64_t max_tick_count;
    std::int32_t expected;
  };
  const Case cases[] = {
      {18000, 18000},
      {2147483647, 2147483647},
      {2147483648ULL, 2147483647},
      {4294967296ULL + 5, 2147483647},
      {std::numeric_limits<std::uint64_t>::max(), 2147483647},
  };
  for (const Case& c : cases) {
    rovanta_model::Options options;
    options.disable_random = true;
    options.max_tick_count = c.max_tick_count;
    EXPECT_EQ(match(options).rules().max_tick_count, c.expected) << c.max_tick_count;
  }
}

// At the tick limit, a pause with reset_ticks 2 still runs, while 1 finishes. With
// until_first_goal, a nonzero score during a pause ends the match; without it, a goal never does.
TEST(IsFinished, TickLimitGoalPauseAndFirstGoal) {
  struct Case {
    const char* what;
    bool until_first_goal;
    std::uint64_t current_tick;
    std::optional<std::int64_t> reset_ticks;
    std::uint64_t score_1;
    bool finished;
  };
  const Case cases[] = {
      {"before the limit", false, 17999, std::nullopt, 0, false},
      {"at the limit", false, 18000, std::nullopt, 0, true},
      {"at the limit during a pause", false, 18000, 2, 0, false},
      {"at the limit at the end of a pause", false, 18000, 1, 0, true},
      {"a goal without until_first_goal", false, 10, std::nullopt, 1, false},
      {"a goal with until_first_goal", true, 10, 119, 1, true},
      {"no goal with until_first_goal", true, 10, std::nullopt, 0, false},
  };
  for (const Case& c : cases) {
    rovanta_model::Options options;
    options.disable_random = true;
    options.until_first_goal = c.until_first_goal;
    Game game = match(options);
    game.current_tick = c.current_tick;
    game.reset_ticks = c.reset_ticks;
    game.scores[1] = c.score_1;
    EXPECT_EQ(game.is_finished(), c.finished) << c.what;
  }
}

class ResultsFile : public testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() /
            ("rovanta_results_" + std::to_string(::getpid()) + "_" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { std::filesystem::remove(path_); }

  // The File is moved into write_results, and the file is read back whole after that call returns.
  std::string write(const Game& game) {
    auto file = prelude::File::create(path_.string());
    EXPECT_TRUE(file.has_value());
    game.write_results(std::move(*file));
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path path_;
};

// Each line is place:score:verdict, player id 1 first, then player id 2, then the seed. A 0:4
// score gives "2:0:ok" then "1:4:ok", and a tie gives both place 1. The verdict follows the
// crashed flags, not the score. Without a seed, 0 is written.
TEST_F(ResultsFile, PlacesScoresVerdictsAndSeed) {
  struct Case {
    const char* what;
    std::optional<std::uint32_t> seed;
    std::uint64_t score_0, score_1;
    std::array<bool, 2> crashed;
    std::string expected;
  };
  const Case cases[] = {
      {"first player wins", 12345, 3, 1, {false, false}, "1:3:ok\n2:1:ok\n12345\n"},
      {"second player wins", 7, 0, 4, {false, false}, "2:0:ok\n1:4:ok\n7\n"},
      {"tie, second player crashed", 99, 2, 2, {false, true}, "1:2:ok\n1:2:crash\n99\n"},
      {"both crashed", 4294967295u, 0, 0, {true, true}, "1:0:crash\n1:0:crash\n4294967295\n"},
      {"disable_random", std::nullopt, 0, 0, {false, false}, "1:0:ok\n1:0:ok\n0\n"},
  };
  for (const Case& c : cases) {
    rovanta_model::Options options;
    options.seed = c.seed;
    options.disable_random = !c.seed.has_value();
    Game game = match(options);
    game.scores = {c.score_0, c.score_1};
    game.crashed = c.crashed;
    EXPECT_EQ(write(game), c.expected) << c.what;
  }
}

TEST(ResultsFileDeathTest, WriteErrorIsFatal) {
  EXPECT_EXIT(
      {
        Game game = fixed_match(1);
        auto file = prelude::File::create("/dev/full");
        if (!file) std::exit(0);
        game.write_results(std::move(*file));
      },
      testing::ExitedWithCode(101), "^Failed to write results: No space left on device");
}

// Without a generator, rng is empty and options.seed reads 0. Robots stand 20 from the centre at
// ±π/6 (0.5235987755982988) and height 1, with normal up and no nitro. Player 1's robots are the
// z-mirror of player 0's.
TEST(SetUp, FixedStartPositionsWithoutGenerator) {
  Game game = fixed_match(2);
  EXPECT_FALSE(game.rng.has_value());
  EXPECT_EQ(game.options.seed, 0u);
  const double r = 20.0;
  const double s = std::sin(0.5235987755982988);
  const double c = std::cos(0.5235987755982988);
  struct Expected {
    std::uint64_t id, player_index;
    V3 position;
  };
  const Expected expected[] = {
      {1, 0, {-r * std::sin(-0.5235987755982988), 1, -r * c}},
      {2, 0, {-r * s, 1, -r * c}},
      {3, 1, {r * std::sin(-0.5235987755982988), 1, r * c}},
      {4, 1, {r * s, 1, r * c}},
  };
  ASSERT_EQ(game.robots.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(game.robots[i].id, expected[i].id);
    EXPECT_EQ(game.robots[i].player_index, expected[i].player_index);
    EXPECT_EQ(game.robots[i].position, expected[i].position);
    EXPECT_EQ(game.robots[i].touch_normal, (V3{0, 1, 0}));
    EXPECT_EQ(game.robots[i].nitro, 0.0);
  }
  // Worked: robot 1 has x = -20·sin(-π/6) = 10 and z = -20·cos(π/6) ≈ -17.3205. Robot 3 mirrors it
  // to x = -10.
  EXPECT_NEAR(game.robots[0].position.x, 10.0, 1e-12);
  EXPECT_NEAR(game.robots[0].position.z, -17.320508075688775, 1e-12);
  EXPECT_NEAR(game.robots[2].position.x, -10.0, 1e-12);
  EXPECT_EQ(game.ball.position, (V3{0, 2, 0}));
  EXPECT_TRUE(game.nitro_packs.empty());
  EXPECT_EQ(game.scores, (std::vector<std::uint64_t>{0, 0}));
}

// Seed 0 given explicitly still creates a generator, unlike disable_random. The same seed
// reproduces robots and ball, with the ball height in [2, 8). Options without a seed still record
// one.
TEST(SetUp, ExplicitSeedZeroHasAGeneratorAndReproduces) {
  rovanta_model::Options options;
  options.seed = 0;
  const Game a = match(options);
  const Game b = match(options);
  EXPECT_TRUE(a.rng.has_value());
  EXPECT_EQ(a.options.seed, 0u);
  EXPECT_EQ(a.robots, b.robots);
  EXPECT_EQ(a.ball, b.ball);
  EXPECT_GE(a.ball.position.y, 2.0);
  EXPECT_LT(a.ball.position.y, 8.0);
  EXPECT_NE(a.robots, fixed_match(2).robots);

  options.seed = 1;
  EXPECT_NE(match(options).robots, a.robots);
  rovanta_model::Options unseeded;
  EXPECT_TRUE(match(unseeded).options.seed.has_value());
}

// One robot per side stands at z ∓20. A team size of zero gives no robots. A seeded start turns
// the robot but keeps it 20 out horizontally at height 1, so √(20² + 1) from the origin.
TEST(SetUp, TeamSizesOneAndZero) {
  const Game one = fixed_match(1);
  ASSERT_EQ(one.robots.size(), 2u);
  EXPECT_EQ(one.robots[0].position.z, -20.0);
  EXPECT_EQ(one.robots[1].position.z, 20.0);
  const Game none = fixed_match(0);
  EXPECT_TRUE(none.robots.empty());
  rovanta_model::Options options;
  options.seed = 5;
  options.team_size = 1;
  const Game turned = match(options);
  EXPECT_NEAR(turned.robots[0].position.len(), std::sqrt(20.0 * 20.0 + 1.0), 1e-12);
}

// With nitro, each robot holds 50 and four packs lie at height 1, x ±20 and z ±30, ordered by x
// and then by z.
TEST(SetUp, NitroGivesFiftyAndFourPacks) {
  rovanta_model::Options options;
  options.disable_random = true;
  options.nitro = true;
  const Game game = match(options);
  for (const auto& robot : game.robots) EXPECT_EQ(robot.nitro, 50.0);
  ASSERT_EQ(game.nitro_packs.size(), 4u);
  EXPECT_EQ(game.nitro_packs[0].position, (V3{-20, 1, -30}));
  EXPECT_EQ(game.nitro_packs[1].position, (V3{-20, 1, 30}));
  EXPECT_EQ(game.nitro_packs[2].position, (V3{20, 1, -30}));
  EXPECT_EQ(game.nitro_packs[3].position, (V3{20, 1, 30}));
}

}  // namespace
