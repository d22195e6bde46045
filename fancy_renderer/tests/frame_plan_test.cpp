// The 3D view's frame plan: which bodies, rings, glows and goal effects a view
// gives, and that each robot is posed once per frame.
#include "fancy_renderer/colors.hpp"
#include "fancy_renderer/frame_plan.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace rovanta_fancy_renderer;
using rovanta_model::render_view::Game;

// A touching robot gets a last_touch; the posing test below counts such a robot as one that
// restarts its tumble.
rovanta_model::render_view::Robot robot(std::uint64_t id, std::uint64_t player, geom::Vec3<double> at, bool touching) {
  rovanta_model::render_view::Robot r;
  r.id = id;
  r.player_index = player;
  r.position = at;
  r.radius = 1;
  if (touching) r.last_touch = geom::Vec3<double>{0, 1, 0};
  return r;
}

// A pack with respawn_ticks set is waiting to respawn, and the plan leaves it out.
rovanta_model::render_view::NitroPack pack(geom::Vec3<double> at, std::optional<std::int64_t> respawn) {
  rovanta_model::render_view::NitroPack p;
  p.position = at;
  p.radius = 0.5;
  p.respawn_ticks = respawn;
  return p;
}

// The robots are not in id order, and one belongs to player 2. The middle pack is waiting to
// respawn.
Game match_view() {
  Game v;
  v.current_tick = 120;
  v.ticks_per_second = 60;
  v.scores = {0, 0};
  v.ball.position = {1, 2, 3};
  v.ball.radius = 2;
  v.robots = {robot(1, 0, {-8, 1, -20}, true), robot(3, 1, {6, 5, 12}, false), robot(2, 0, {4, 1, -6}, false),
              robot(9, 2, {0, 1, 0}, true)};
  v.nitro_packs = {pack({-20, 1, -30}, std::nullopt), pack({20, 1, -30}, 100), pack({20, 1, 30}, std::nullopt)};
  return v;
}

rovanta_model::client_view::Rules rules() {
  rovanta_model::client_view::Rules r;
  r.arena = rovanta_model::client_view::default_arena();
  r.max_tick_count = 18000;
  return r;
}

// Plans `view` with fresh robot states, counting the random draws.
struct Planner {
  std::array<robot::States, 2> states;
  int draws = 0;
  // The lambda captures this, so a copied Planner would count draws on the original. Every draw
  // returns 0.25.
  std::function<double()> angle = [this] {
    ++draws;
    return 0.25;
  };
  rovanta_model::client_view::Rules r = rules();
  rovanta_abstract_renderer::CameraMode mode = rovanta_abstract_renderer::camera_mode::Auto{};
  rovanta_abstract_renderer::PlayerNames names{"a", "b"};

  // Both teams' state maps are passed by pointer, so poses carry over between plan calls on one
  // Planner.
  FramePlan plan(const Game& view) {
    return plan_frame({view, r, mode, names, rovanta_abstract_renderer::ui::texts::english, 1.5f, {1280, 720},
                       {&states[0], &states[1]}, angle});
  }
};

TEST(FramePlan, PlacesTheBallAndOnlyThePacksThatCanBeTaken) {
  Planner p;
  const FramePlan plan = p.plan(match_view());
  EXPECT_EQ(plan.ball, (PlacedBody{{1, 2, 3}, 2}));
  EXPECT_EQ(plan.packs, (std::vector<PlacedBody>{{{-20, 1, -30}, 0.5f}, {{20, 1, 30}, 0.5f}}));
  // Tick 120 at 60 ticks a second is 2 s, and at 0.5 rad a second that gives 1.0.
  EXPECT_FLOAT_EQ(plan.pack_angle, 1.0f);
  const color::Color<float> glow{colors::neutral.r, colors::neutral.g, colors::neutral.b, 0.3f};
  // Each glow has a radius of 1.0, twice the pack's 0.5, and uses the neutral colour at alpha 0.3.
  EXPECT_EQ(plan.glows, (std::vector<Marker>{{{-20, 1, -30}, 1.0f, glow}, {{20, 1, 30}, 1.0f, glow}}));
}

TEST(FramePlan, RingsUnderTeamRobotsInListOrderThenTheBall) {
  Planner p;
  const FramePlan plan = p.plan(match_view());
  // The robot of player 2 has no team colour and gets no ring.
  EXPECT_EQ(plan.rings, (std::vector<Marker>{{{-8, 1, -20}, 1, colors::green},
                                             {{6, 5, 12}, 1, colors::orange},
                                             {{4, 1, -6}, 1, colors::green},
                                             {{1, 2, 3}, 2, {1, 1, 1, 1}}}));
}

TEST(FramePlan, EachRobotIsPosedOnceForBothPasses) {
  Planner p;
  const FramePlan plan = p.plan(match_view());
  ASSERT_EQ(plan.robots[0].size(), 2u);
  ASSERT_EQ(plan.robots[1].size(), 1u);
  // Robots 1, 2 (team 0) and 3 (team 1) are new and each draws one tumble
  // axis; robot 9 belongs to no team.
  EXPECT_EQ(p.draws, 3);
  EXPECT_EQ(p.states[0].size(), 2u);
  EXPECT_EQ(p.states[1].size(), 1u);
  for (const auto& [id, state] : p.states[0]) EXPECT_TRUE(state.hand_positions.has_value()) << id;
  // Next frame only the robot touching a surface starts its tumble afresh.
  p.plan(match_view());
  // Only robot 1 touches a surface and has a team. Robots 2 and 3 keep their tumble and robot 9 is
  // never posed, so there is one more draw.
  EXPECT_EQ(p.draws, 4);
}

TEST(FramePlan, GoalFlashAndShieldOnlyDuringTheGoalPause) {
  const double half_depth = rules().arena.depth / 2;
  struct Case {
    std::optional<std::int64_t> reset_ticks;
    double ball_z;
    std::optional<float> shield_z;
    color::Color<float> colour;
  };
  // A countdown (reset_ticks -1) shows no flash. A ball at z > 0 gives green and a shield at +half
  // depth; z 0 or below gives orange at -half depth.
  const std::vector<Case> cases = {
      {std::nullopt, 5, std::nullopt, {}},
      {-1, 5, std::nullopt, {}},  // countdown
      {0, 5, float(half_depth), colors::green},
      {60, 0, float(-half_depth), colors::orange},
      {119, -3, float(-half_depth), colors::orange},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reset_ticks ? std::to_string(*c.reset_ticks) : "none");
    Game view = match_view();
    view.reset_ticks = c.reset_ticks;
    view.ball.position.z = c.ball_z;
    Planner p;
    const FramePlan plan = p.plan(view);
    EXPECT_EQ(plan.goal_flash.has_value(), c.shield_z.has_value());
    EXPECT_EQ(plan.shield.has_value(), c.shield_z.has_value());
    if (!c.shield_z) continue;
    EXPECT_EQ(plan.goal_flash->color, c.colour);
    EXPECT_EQ(plan.shield->z, *c.shield_z);
    EXPECT_EQ(plan.shield->color, c.colour);
  }
}

TEST(FramePlan, ScoreBoardStepsAreTheBoardsOwnPlan) {
  Planner p;
  const Game view = match_view();
  const FramePlan plan = p.plan(view);
  // The plan must hold exactly what ui::plan gives for the same inputs.
  EXPECT_EQ(plan.score_board, ui::plan({p.r.max_tick_count, view, p.mode, p.names,
                                        rovanta_abstract_renderer::ui::texts::english, 1.5f, {1280, 720}}));
  EXPECT_FALSE(plan.score_board.empty());
}

}  // namespace
