// A match is fully determined by its options, seed and actions: the same
// scripted match gives the same render-view bytes at every optimisation level.
#include "json/json.hpp"
#include "model/game.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <map>
#include <string>

namespace {

using rovanta_model::Game;
namespace cv = rovanta_model::client_view;

// The exact shape the framework's game concept asks for.
template <typename G>
concept FrameworkGameShape = requires(const G& game, G& mutable_game, typename G::Options options,
                                      std::map<std::uint64_t, std::map<std::uint64_t, typename G::Action>> actions,
                                      prelude::File file) {
  { G::init(std::uint64_t{2}, std::move(options)) } -> std::same_as<G>;
  { game.rules() } -> std::same_as<typename G::Rules>;
  { game.player_view(std::uint64_t{0}) } -> std::same_as<typename G::PlayerView>;
  { game.render_view() } -> std::same_as<typename G::RenderView>;
  { mutable_game.process_turn(std::move(actions)) } -> std::same_as<void>;
  { game.is_finished() } -> std::same_as<bool>;
  { game.write_results(std::move(file)) } -> std::same_as<void>;
};
static_assert(FrameworkGameShape<Game>);
static_assert(std::same_as<Game::Rules, cv::Rules>);
static_assert(std::same_as<Game::PlayerView, cv::Game>);
static_assert(std::same_as<Game::Action, cv::Action>);
static_assert(std::same_as<Game::RenderView, rovanta_model::render_view::Game>);

// Runs towards the ball at full ground speed, in the player's own (possibly
// mirrored) frame.
cv::Action go_to_ball(const cv::Robot& robot, const cv::Ball& ball) {
  const double dx = ball.x - robot.x;
  const double dz = ball.z - robot.z;
  const double length = std::sqrt(dx * dx + dz * dz);
  if (!(length > 0)) return {};
  return cv::Action{dx / length * 30.0, 0.0, dz / length * 30.0, 0.0, false};
}

std::map<std::uint64_t, cv::Action> go_to_ball_policy(const cv::Game& view) {
  std::map<std::uint64_t, cv::Action> actions;
  for (const cv::Robot& robot : view.robots) {
    if (robot.is_teammate) actions[static_cast<std::uint64_t>(robot.id)] = go_to_ball(robot, view.ball);
  }
  return actions;
}

// A busier script: chase the ball, jump near it, burn nitro in bursts, and
// the first robot aims a little above the ball.
std::map<std::uint64_t, cv::Action> scripted_policy(const cv::Game& view) {
  std::map<std::uint64_t, cv::Action> actions;
  bool first = true;
  for (const cv::Robot& robot : view.robots) {
    if (!robot.is_teammate) continue;
    cv::Action action = go_to_ball(robot, view.ball);
    const double dx = view.ball.x - robot.x;
    const double dy = view.ball.y - robot.y;
    const double dz = view.ball.z - robot.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) < 4.0) action.jump_speed = 15.0;
    action.use_nitro = view.current_tick % 180 < 40;
    if (first) action.target_velocity_y = 20.0;
    first = false;
    actions[static_cast<std::uint64_t>(robot.id)] = action;
  }
  return actions;
}

// FNV-1a over every render-view line, each with its line feed.
struct LineHash {
  std::uint64_t value = 14695981039346656037ULL;
  void add(const std::string& line) {
    for (unsigned char c : line) value = (value ^ c) * 1099511628211ULL;
    value = (value ^ '\n') * 1099511628211ULL;
  }
};

struct MatchRecord {
  std::uint64_t hash = 0;
  std::vector<std::uint64_t> scores;
  std::uint64_t ticks = 0;
};

MatchRecord play_scripted_match() {
  rovanta_model::Options options;
  options.seed = 20240517;
  options.team_size = 3;
  options.nitro = true;
  options.max_tick_count = 2400;
  Game game = Game::init_with_arena(2, options, cv::default_arena());
  LineHash hash;
  hash.add(json::to_string(game.rules()));
  while (!game.is_finished()) {
    hash.add(json::to_string(game.render_view()));
    std::map<std::uint64_t, std::map<std::uint64_t, cv::Action>> actions;
    actions[0] = scripted_policy(game.player_view(0));
    // Player 1 misses every seventh tick, as a crashed strategy would.
    if (game.current_tick % 7 != 3) actions[1] = scripted_policy(game.player_view(1));
    game.process_turn(std::move(actions));
  }
  hash.add(json::to_string(game.render_view()));
  return {hash.value, game.scores, game.current_tick};
}

TEST(Determinism, ScriptedMatchGivesTheRecordedRenderViewBytes) {
  const MatchRecord first = play_scripted_match();
  const MatchRecord second = play_scripted_match();
  EXPECT_EQ(first.hash, second.hash);
  // A goal pause that was running at the tick limit is played out.
  EXPECT_EQ(first.ticks, 2487u);
  EXPECT_EQ(first.scores, (std::vector<std::uint64_t>{3, 2}));
  // Recorded once; a change here means matches no longer replay from their
  // seed (or the record layout changed on purpose).
  EXPECT_EQ(first.hash, 0x9f5f3ad7c7e0945dULL) << std::hex << first.hash << std::dec << " scores " << first.scores[0] << ":"
                                << first.scores[1];
}

TEST(Determinism, MirroredTeamsStayExactMirrorImagesUntilTheyTouchTheBall) {
  rovanta_model::Options options;
  options.disable_random = true;
  Game game = Game::init_with_arena(2, options, cv::default_arena());
  auto robot = [&game](std::uint64_t id) -> const rovanta_model::Robot& {
    for (const auto& r : game.robots) {
      if (r.id == id) return r;
    }
    throw std::out_of_range("robot");
  };
  // Robot 1 mirrors robot 4, robot 2 mirrors robot 3.
  const std::pair<std::uint64_t, std::uint64_t> pairs[] = {{1, 4}, {2, 3}};
  int ticks = 0;
  for (;;) {
    double nearest = 1e9;
    for (const auto& r : game.robots) nearest = std::min(nearest, (r.position - game.ball.position).len());
    // Stop before the tick in which a robot could reach the ball.
    if (nearest < 1.0 + 2.0 + 1.0) break;
    game.process_turn({{0, go_to_ball_policy(game.player_view(0))}, {1, go_to_ball_policy(game.player_view(1))}});
    ++ticks;
    for (auto [a, b] : pairs) {
      const auto& p = robot(a);
      const auto& q = robot(b);
      ASSERT_EQ(p.position.x, q.position.x) << "tick " << ticks;
      ASSERT_EQ(p.position.y, q.position.y) << "tick " << ticks;
      ASSERT_EQ(p.position.z, -q.position.z) << "tick " << ticks;
      ASSERT_EQ(p.velocity.x, q.velocity.x) << "tick " << ticks;
      ASSERT_EQ(p.velocity.y, q.velocity.y) << "tick " << ticks;
      ASSERT_EQ(p.velocity.z, -q.velocity.z) << "tick " << ticks;
      ASSERT_EQ(p.touch_normal.has_value(), q.touch_normal.has_value());
    }
  }
  EXPECT_GT(ticks, 20);
}

}  // namespace
