// A replayed log's records are checked before anything is built from them or
// the viewer is handed them, and every refusal names the file and the line:
// robots that are not the rules' two teams, more nitro packs or hits than a
// match has, an arena the model cannot play in, a team size no match has, a
// view beyond the viewer's bounds. The
// viewer here keeps its views as the real one does, without a window.
#include "rovanta/replay_checks.hpp"

#include "abstract_renderer/view_store.hpp"
#include "json/json.hpp"
#include "model/arena.hpp"
#include "model/game.hpp"
#include "tessaro/app/replay/replay_app.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;
using rovanta_model::client_view::Rules;
using View = rovanta_model::render_view::Game;

// The views as the real viewer stores them, with its bounds.
class StoreViewer {
 public:
  explicit StoreViewer(const Rules& rules) : store_(false, rules.TICKS_PER_SECOND) {}
  void update(double) {}
  void draw(rastel::Framebuffer&) {}
  void handle_event(const vistrel::window::events::Event&) {}
  void close() {}
  std::expected<void, std::string> check_view(const View& view) const { return store_.check(view); }
  void add_view(std::pair<View, tessaro::CustomTexts> view) {
    if (!store_.add(std::move(view.first), std::move(view.second))) std::abort();
  }
  bool need_processing() const { return false; }
  void log_progress(bool) {}

 private:
  rovanta_abstract_renderer::ViewStore store_;
};

const auto factory = [](const Rules& rules, const View&) { return std::make_unique<StoreViewer>(rules); };
using Replay =
    tessaro::app::replay::ReplayApp<rovanta_model::Game, StoreViewer, decltype(factory), rovanta::startup::ReplayChecks>;

// A match of two teams of two, as the model starts it.
rovanta_model::Game match() {
  return rovanta_model::Game::init_with_arena(2, rovanta_model::Options{}, rovanta_model::client_view::default_arena());
}

// `text` as a regular expression that matches it alone.
std::string literally(const std::string& text) {
  std::string pattern;
  for (const char c : text) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  return pattern;
}

class ReplayRecords : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("rovanta-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes the log and replays it until it is read; the file's name in messages.
  std::string write(const std::string& log) const {
    std::ofstream(dir_ / "g.log", std::ios::binary) << log;
    return "\"" + (dir_ / "g.log").string() + "\"";
  }
  void replay_all() const {
    Replay replay((dir_ / "g.log").string(), factory);
    for (int i = 0; i < 5; ++i) replay.update(1.0 / 60);
  }

  fs::path dir_;
};

TEST_F(ReplayRecords, ViewsNoMatchHasAreRefusedNamingTheLine) {
  struct Case {
    std::string name;
    std::function<void(View&)> spoil;
    std::string cause;
  };
  const Case cases[] = {
      {"too many", [](View& v) { v.robots.resize(200, v.robots[0]); }, "200 robots, the rules give 2 teams of 2"},
      {"too few", [](View& v) { v.robots.pop_back(); }, "3 robots, the rules give 2 teams of 2"},
      {"none", [](View& v) { v.robots.clear(); }, "0 robots, the rules give 2 teams of 2"},
      {"a third player", [](View& v) { v.robots[2].player_index = 7; },
       "`robots[2].player_index` is 7, the rules give players 0 and 1"},
      {"uneven teams", [](View& v) { v.robots[1].player_index = 1; },
       "player 0 has 1 robots and player 1 has 3, the rules give 2 teams of 2"},
      {"nitro packs by the hundred", [](View& v) { v.nitro_packs.resize(500); },
       "500 nitro packs, a match has at most 4"},
      {"two hits", [](View& v) { v.hits.resize(2); }, "2 hits, a tick of a match has at most 1"},
  };
  const rovanta_model::Game game = match();
  const View good = game.render_view();
  ASSERT_EQ(good.robots.size(), 4u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    View bad = good;
    c.spoil(bad);
    // As the first view, before a viewer is built from it, and as a later one.
    for (const std::string& before : {std::string(), json::to_string(good) + "\n\n"}) {
      const std::string file = write(json::to_string(game.rules()) + "\n" + before + json::to_string(bad) + "\n");
      const std::string line = before.empty() ? "2" : "4";
      EXPECT_EXIT(replay_all(), testing::ExitedWithCode(101),
                  "^" + literally("Invalid view: " + file + " line " + line + ": " + c.cause + "\n") + "$");
    }
  }
}

TEST_F(ReplayRecords, RulesAndViewsBeyondTheViewsBoundsAreRefusedNamingTheLine) {
  struct Case {
    std::string name;
    std::function<void(Rules&)> spoil_rules;
    std::function<void(View&)> spoil_view;
    std::string message;  // after the file and the line
  };
  const Case cases[] = {
      {"an arena of negative width", [](Rules& r) { r.arena.width = -1; }, nullptr,
       "Invalid arena in the rules: {} line 1: `width` must be between 0.001 and 1000000.0, got -1.0"},
      {"teams of 20000", [](Rules& r) { r.team_size = 20000; }, nullptr,
       "Invalid rules: {} line 1: `team_size` must be between 0 and 100, got 20000"},
      {"negative teams", [](Rules& r) { r.team_size = -2; }, nullptr,
       "Invalid rules: {} line 1: `team_size` must be between 0 and 100, got -2"},
      {"an endless hit", nullptr,
       [](View& v) { v.hits.push_back({std::nullopt, {}, {}, 5.0}); },
       "Invalid view: {} line 3: `hits[0].life` (5) is above 1 s (60 ticks at 60 ticks per second)"},
      {"a million ticks per second", nullptr, [](View& v) { v.ticks_per_second = 1'000'000; },
       "Invalid view: {} line 3: `ticks_per_second` (1000000) is above 1000"},
  };
  const rovanta_model::Game game = match();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rules rules = game.rules();
    if (c.spoil_rules) c.spoil_rules(rules);
    View later = game.render_view();
    if (c.spoil_view) c.spoil_view(later);
    const std::string file = write(json::to_string(rules) + "\n" + json::to_string(game.render_view()) + "\n" +
                                   json::to_string(later) + "\n");
    std::string message = c.message;
    message.replace(message.find("{}"), 2, file);
    EXPECT_EXIT(replay_all(), testing::ExitedWithCode(101), "^" + literally(message + "\n") + "$");
  }
}

// The model's own logs pass: teams of any size a match can have, with nitro
// or without, views of a goal pause and with a hit included.
TEST_F(ReplayRecords, TheModelsViewsPass) {
  for (const std::uint64_t team_size : {0, 1, 3, 100}) {
    SCOPED_TRACE(team_size);
    rovanta_model::Options options;
    options.team_size = team_size;
    options.nitro = team_size % 2 == 1;
    const auto game =
        rovanta_model::Game::init_with_arena(2, std::move(options), rovanta_model::client_view::default_arena());
    View paused = game.render_view();
    ASSERT_EQ(paused.nitro_packs.size(), team_size % 2 == 1 ? 4u : 0u);
    paused.current_tick = 1;
    paused.reset_ticks = 30;
    paused.hits.push_back({0, {}, {}, 0.3});
    write(json::to_string(game.rules()) + "\n" + json::to_string(game.render_view()) + "\n" +
          json::to_string(paused) + "\n");
    Replay replay((dir_ / "g.log").string(), factory);
    replay.update(1.0 / 60);
    EXPECT_TRUE(replay.has_viewer());
  }
}

}  // namespace
