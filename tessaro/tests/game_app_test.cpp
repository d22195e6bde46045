#include "game_app_fixture.hpp"
#include "prelude_testing/wait_until.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using tessaro::app::game::GameApp;
using tessaro::player::BoxedPlayer;
using game_app_fixture::App;

using test_support::frame;

// Answers with one action and a debug text naming its player and tick.
class DrawingPlayer final : public tessaro::player::Player<fake::Game> {
 public:
  explicit DrawingPlayer(std::shared_ptr<std::atomic<int>> finished) : finished_(std::move(finished)) {}
  tessaro::player::Result<fake::Game> get_action(fake::Rules, fake::PlayerView view) override {
    return tessaro::player::Reply<fake::Game>{
        {{1, fake::Action{1.0}}}, "drawn by " + std::to_string(view.me) + " at " + std::to_string(view.current_tick)};
  }
  void finish() override { ++*finished_; }

 private:
  std::shared_ptr<std::atomic<int>> finished_;
};

// Blocks in its call until the test opens the gate, as a slow strategy would.
struct Gate {
  std::mutex mutex;
  std::condition_variable opened_signal;
  bool open = false;
  std::atomic<bool> entered{false};
  std::atomic<bool> destroyed{false};
};
class SlowPlayer final : public tessaro::player::Player<fake::Game> {
 public:
  explicit SlowPlayer(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
  ~SlowPlayer() override { gate_->destroyed = true; }
  tessaro::player::Result<fake::Game> get_action(fake::Rules, fake::PlayerView) override {
    gate_->entered = true;
    std::unique_lock lock(gate_->mutex);
    gate_->opened_signal.wait(lock, [&] { return gate_->open; });
    return tessaro::player::Reply<fake::Game>{};
  }

 private:
  std::shared_ptr<Gate> gate_;
};

using game_app_fixture::empty_players;

// Frames until `done` holds, while the game thread plays; the deadline only
// guards against a hang.
template <typename Done>
::testing::AssertionResult run_frames(App& app, Done done, std::string_view what,
                                      const std::function<std::string()>& seen = {}) {
  return prelude_testing::wait_until(
      prelude_testing::generous,
      [&] {
        app.update(frame);
        return done();
      },
      what, seen, std::chrono::microseconds(200));
}

template <typename Done>
::testing::AssertionResult wait_until(Done done, std::string_view what) {
  return prelude_testing::wait_until(prelude_testing::generous, done, what);
}

struct PaceCase {
  const char* name;
  double speed;  // views per frame
};
std::ostream& operator<<(std::ostream& out, const PaceCase& c) { return out << c.name; }

class Pacing : public ::testing::TestWithParam<PaceCase> {};

TEST_P(Pacing, NoTickIsProcessedBeforeTheViewerAsksForIt) {
  fake::Options options;
  options.ticks = 120;
  auto journal = options.journal;
  auto screen = std::make_shared<fake::Screen>();
  screen->speed = 0.0;  // paused on the initial view at first
  App app(options, std::nullopt, std::nullopt, empty_players(), fake::viewer_factory(screen));
  ASSERT_EQ(screen->built, 1);
  ASSERT_EQ(screen->views.size(), 1u);

  // Paused before the newest view: the match does not move.
  for (int i = 0; i < 30; ++i) {
    app.update(frame);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_EQ(journal->processed.load(), 0u);
  EXPECT_EQ(screen->frames_needing, 0u);

  screen->speed = GetParam().speed;
  ASSERT_TRUE(run_frames(
      app,
      [&] {
        // Each tick needs a go, and a go is given only in a frame whose viewer needed one.
        EXPECT_LE(journal->processed.load(), screen->frames_needing);
        return !app.game_running() && screen->views.size() == options.ticks + 1;
      },
      "the match to end with every view shown",
      [&] {
        return "processed " + std::to_string(journal->processed.load()) + ", shown " +
               std::to_string(screen->views.size());
      }));
  EXPECT_EQ(journal->processed.load(), options.ticks);
  for (std::size_t i = 0; i < screen->views.size(); ++i) EXPECT_EQ(screen->views[i].current_tick, i);
}

INSTANTIATE_TEST_SUITE_P(Speeds, Pacing,
                         ::testing::Values(PaceCase{"as_fast_as_views_come", std::numeric_limits<double>::infinity()},
                                           PaceCase{"one_view_a_frame", 1.0}, PaceCase{"a_view_every_third_frame", 1.0 / 3.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameApp, MatchPlayedToItsEnd) {
  test_support::ScratchDir dir;
  fake::Options options;
  options.ticks = 5;
  auto journal = options.journal;
  std::size_t log_lines_at_results = 0;
  journal->before_results = [&] { log_lines_at_results = test_support::read_lines(dir / "game.log").size(); };
  auto finished = std::make_shared<std::atomic<int>>(0);
  std::vector<BoxedPlayer<fake::Game>> players;
  players.push_back(std::make_unique<DrawingPlayer>(finished));
  players.push_back(std::make_unique<tessaro::player::EmptyPlayer<fake::Game>>());
  auto screen = std::make_shared<fake::Screen>();
  {
    App app(options, dir.create("game.log"), dir.create("results.txt"), std::move(players),
            fake::viewer_factory(screen));
    ASSERT_TRUE(run_frames(
        app, [&] { return !app.game_running() && screen->views.size() == 6; }, "the match to end with 6 views shown",
        [&] { return "shown " + std::to_string(screen->views.size()); }));
  }

  // The log is whole on disk before the results file is written.
  EXPECT_EQ(log_lines_at_results, 5u + 2u);
  EXPECT_EQ(test_support::read_file(dir / "results.txt"), "total 5\n");
  EXPECT_EQ(*finished, 1);  // players released through `finish` after a finished match

  const auto lines = test_support::read_lines(dir / "game.log");
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], R"({"seed":7,"max_tick_count":5})");
  for (std::size_t tick = 0; tick <= 5; ++tick) {
    EXPECT_EQ(lines[tick + 1], R"({"current_tick":)" + std::to_string(tick) + R"(,"total":)" + std::to_string(tick) + ".0}");
  }

  // Debug texts come with the view after their tick; the initial view has none.
  ASSERT_EQ(screen->customs.size(), 6u);
  EXPECT_TRUE(screen->customs[0].empty());
  for (std::size_t i = 1; i < 6; ++i) {
    EXPECT_EQ(screen->customs[i], (tessaro::CustomTexts{{0, "drawn by 0 at " + std::to_string(i - 1)}}));
  }
}

TEST(GameApp, MatchOfNoTicksEndsWithoutAnyGoSignal) {
  test_support::ScratchDir dir;
  fake::Options options;
  options.ticks = 0;
  auto journal = options.journal;
  auto screen = std::make_shared<fake::Screen>();
  screen->speed = 0.0;  // never asks for a tick
  {
    App app(options, dir.create("game.log"), dir.create("results.txt"), empty_players(),
            fake::viewer_factory(screen));
    ASSERT_TRUE(wait_until([&] { return !app.game_running(); }, "the match of no ticks to end"));
    for (int i = 0; i < 5; ++i) app.update(frame);
  }
  EXPECT_EQ(test_support::read_lines(dir / "game.log"),
            (std::vector<std::string>{R"({"seed":7,"max_tick_count":0})", R"({"current_tick":0,"total":0.0})"}));
  EXPECT_EQ(test_support::read_file(dir / "results.txt"), "total 0\n");
  EXPECT_EQ(screen->views.size(), 1u);
  EXPECT_EQ(journal->processed.load(), 0u);
}

// Closing the window mid-match: the log keeps every line written so far, each
// whole; no results, no finishing of the players.
TEST(GameApp, WindowClosedMidMatchLeavesAWholeLineLog) {
  test_support::ScratchDir dir;
  fake::Options options;
  options.ticks = 100000;
  auto finished = std::make_shared<std::atomic<int>>(0);
  std::vector<BoxedPlayer<fake::Game>> players;
  players.push_back(std::make_unique<DrawingPlayer>(finished));
  players.push_back(std::make_unique<tessaro::player::EmptyPlayer<fake::Game>>());
  auto screen = std::make_shared<fake::Screen>();
  std::size_t shown = 0;
  {
    App app(options, dir.create("game.log"), dir.create("results.txt"), std::move(players),
            fake::viewer_factory(screen));
    // Fewer lines than the 8192-byte buffer holds: nothing would reach the file without the close.
    ASSERT_TRUE(run_frames(
        app, [&] { return screen->views.size() >= 40; }, "40 views shown",
        [&] { return "shown " + std::to_string(screen->views.size()); }));
    shown = screen->views.size();
  }
  const std::string log = test_support::read_file(dir / "game.log");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), '\n');
  const auto lines = test_support::read_lines(dir / "game.log");
  // The rules, then every view written: each tick the game thread finished, plus possibly one more.
  ASSERT_GE(lines.size(), shown);
  ASSERT_LE(lines.size(), shown + 2);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    auto view = json::from_string<fake::RenderView>(lines[i]);
    ASSERT_TRUE(view.has_value()) << lines[i];
    EXPECT_EQ(view->current_tick, i - 1);
  }
  EXPECT_EQ(test_support::read_file(dir / "results.txt"), "");
  EXPECT_EQ(*finished, 0);
}

TEST(GameApp, WindowClosedDuringASlowPlayerCallDoesNotWaitForIt) {
  test_support::ScratchDir dir;
  fake::Options options;
  options.ticks = 1000;
  auto gate = std::make_shared<Gate>();
  std::vector<BoxedPlayer<fake::Game>> players;
  players.push_back(std::make_unique<SlowPlayer>(gate));
  players.push_back(std::make_unique<tessaro::player::EmptyPlayer<fake::Game>>());
  auto screen = std::make_shared<fake::Screen>();
  {
    App app(options, dir.create("game.log"), std::nullopt, std::move(players), fake::viewer_factory(screen));
    ASSERT_TRUE(run_frames(app, [&] { return gate->entered.load(); }, "the game thread to call the slow player"));
  }  // returns after the short shutdown wait, the game thread still in its call
  EXPECT_FALSE(gate->destroyed.load());
  const std::string closed_log = test_support::read_file(dir / "game.log");
  EXPECT_EQ(test_support::read_lines(dir / "game.log").size(), 2u);  // rules and the view before the tick

  // The thread, let go, ends on its own and writes nothing more.
  {
    std::lock_guard lock(gate->mutex);
    gate->open = true;
  }
  gate->opened_signal.notify_all();
  ASSERT_TRUE(wait_until([&] { return gate->destroyed.load(); }, "the game thread to end and drop the slow player"));
  EXPECT_EQ(test_support::read_file(dir / "game.log"), closed_log);
}

}  // namespace
