// The windowed start-up's pieces that need no window: display names, the
// application asset set, releasing the players for a replay, and the viewer
// stand-in's playback.
#include "rovanta/app_assets.hpp"
#include "rovanta/player_spec.hpp"
#include "rovanta/renderer_factory.hpp"
#include "rovanta/windowed.hpp"

#include "model/options.hpp"
#include "tessaro/player/socket.hpp"

#include "support/processes.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using rovanta::startup::display_names;

// One row of the names table: a name left as nullopt falls back to the locale's default, while any
// given name, even an empty one, is used as it stands.
struct NamesCase {
  std::optional<std::string> player_1_name;
  std::optional<std::string> player_2_name;
  std::string locale;
  std::array<std::string, 2> expected;
};

TEST(DisplayNames, GivenNamesElseTheLanguagesDefaults) {
  const std::vector<NamesCase> cases = {
      {std::nullopt, std::nullopt, "ru", {"Игрок 1", "Игрок 2"}},
      {std::nullopt, std::nullopt, "en", {"Player 1", "Player 2"}},
      {std::nullopt, std::nullopt, "RU", {"Player 1", "Player 2"}},  // only exactly "ru" is Russian
      {std::nullopt, std::nullopt, "de", {"Player 1", "Player 2"}},
      {std::nullopt, std::nullopt, "", {"Player 1", "Player 2"}},
      {std::nullopt, "Вторая", "ru", {"Игрок 1", "Вторая"}},
      {"First", std::nullopt, "en", {"First", "Player 2"}},
      {"", "", "ru", {"", ""}},  // an empty name given is still a name
  };
  for (const auto& c : cases) {
    // From the cases, only the exact locale "ru" picks the Russian texts; "RU", "de" and the empty
    // locale all get the English defaults.
    const auto& texts = rovanta_abstract_renderer::ui::texts::for_locale(c.locale);
    EXPECT_EQ(display_names(c.player_1_name, c.player_2_name, texts), c.expected) << "locale " << c.locale;
  }
}

// A pending asset part with scripted answers that counts how often it is asked.
template <typename T>
class ScriptedFuture final : public vistrel::asset::AssetFuture<T> {
 public:
  // Shared between the future and the test, so the test can change answers and read the count
  // after the future has been handed into a SetFuture.
  struct Script {
    std::expected<double, vistrel::Error> progress = 0.0;
    std::expected<bool, vistrel::Error> loaded = false;
    std::expected<T, vistrel::Error> value = T{};
    // Mutable because progress() and is_loaded() are const yet must still count; every call of any
    // of the three methods adds one, so a test can tell whether a part was consulted at all.
    mutable int asked = 0;
  };
  explicit ScriptedFuture(std::shared_ptr<Script> script) : script_(std::move(script)) {}
  std::expected<double, vistrel::Error> progress() const override {
    ++script_->asked;
    return script_->progress;
  }
  std::expected<bool, vistrel::Error> is_loaded() const override {
    ++script_->asked;
    return script_->loaded;
  }
  std::expected<T, vistrel::Error> unwrap() override {
    ++script_->asked;
    return script_->value;
  }

 private:
  std::shared_ptr<Script> script_;
};

using Ui = ScriptedFuture<int>;
using Fancy = ScriptedFuture<std::string>;
using SetFuture = rovanta::startup::AssetSetFuture<int, std::string>;

// Each future() call builds a fresh SetFuture over new ScriptedFutures sharing the same two
// scripts, so answers edited between calls take effect and the asked counts keep adding up.
struct Parts {
  std::shared_ptr<Ui::Script> ui = std::make_shared<Ui::Script>();
  std::shared_ptr<Fancy::Script> fancy = std::make_shared<Fancy::Script>();
  SetFuture future() const { return SetFuture(std::make_unique<Ui>(ui), std::make_unique<Fancy>(fancy)); }
};

// Progress is the mean of the parts: (1.0 + 0.5) / 2 = 0.75. An error from the first part is
// returned without asking the second, which the zeroed counter proves; an error from the second
// surfaces once the first succeeds.
TEST(AppAssets, ProgressIsTheMeanAndPart1IsAskedFirst) {
  Parts parts;
  parts.ui->progress = 1.0;
  parts.fancy->progress = 0.5;
  EXPECT_DOUBLE_EQ(*parts.future().progress(), 0.75);

  parts.ui->progress = std::unexpected(vistrel::Error("ui broken"));
  // Reset because the first progress() call above already asked fancy once.
  parts.fancy->asked = 0;
  auto failed = parts.future().progress();
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().message, "ui broken");
  EXPECT_EQ(parts.fancy->asked, 0);

  parts.ui->progress = 0.0;
  parts.fancy->progress = std::unexpected(vistrel::Error("fancy broken"));
  EXPECT_EQ(parts.future().progress().error().message, "fancy broken");
}

// is_loaded behaves like a short-circuit and: a false or an error from ui is the answer and fancy
// is never asked; otherwise fancy's answer, value or error, is the result. For example the row
// {false, true} gives false with fancy not asked.
TEST(AppAssets, LoadedWhenBothAreAndPart2IsAskedOnlyAfterPart1) {
  struct Case {
    std::expected<bool, vistrel::Error> ui, fancy;
    std::expected<bool, vistrel::Error> expected;
    bool fancy_asked;
  };
  const std::vector<Case> cases = {
      {false, true, false, false},
      {true, false, false, true},
      {true, true, true, true},
      {std::unexpected(vistrel::Error("ui")), true, std::unexpected(vistrel::Error("ui")), false},
      {true, std::unexpected(vistrel::Error("fancy")), std::unexpected(vistrel::Error("fancy")), true},
  };
  for (const auto& c : cases) {
    Parts parts;
    parts.ui->loaded = c.ui;
    parts.fancy->loaded = c.fancy;
    const auto answer = parts.future().is_loaded();
    ASSERT_EQ(answer.has_value(), c.expected.has_value());
    if (answer) {
      EXPECT_EQ(*answer, *c.expected);
    } else {
      EXPECT_EQ(answer.error().message, c.expected.error().message);
    }
    EXPECT_EQ(parts.fancy->asked > 0, c.fancy_asked);
  }
}

// On success both values land in the set's ui and fancy fields; when both parts fail, only ui's
// error, "first", is reported.
TEST(AppAssets, UnwrapAssemblesBothPartsOrGivesTheFirstError) {
  Parts parts;
  parts.ui->value = 5;
  parts.fancy->value = std::string("scene");
  auto set = parts.future().unwrap();
  ASSERT_TRUE(set);
  EXPECT_EQ(set->ui, 5);
  EXPECT_EQ(set->fancy, "scene");

  parts.ui->value = std::unexpected(vistrel::Error("first"));
  parts.fancy->value = std::unexpected(vistrel::Error("second"));
  EXPECT_EQ(parts.future().unwrap().error().message, "first");
}

// --- Replay start-up: the players built before the mode was known ---

using test_support::read_file;

using test_support::PortHolder;

// Each test gets its own temporary folder named after the test and the process id, removed after
// every test whether it failed or not.
class ReplayStart : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("rovanta-replay-start-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Opens a new file in the test's folder, wrapped in the optional form that MatchParts and
  // StartupState hold.
  std::optional<prelude::File> create(const std::string& name) const {
    return *prelude::File::create((dir_ / name).string());
  }

  // The players and files of a match, with one strict TCP player.
  rovanta::startup::MatchParts build_match(const std::string& spec) const {
    // Default options, the game log and results file, and an empty player list that the two
    // build_player calls below fill, player 0 from the spec and player 1 as helper.
    rovanta::startup::MatchParts match{rovanta_model::Options{}, create("game.log"), create("results.txt"), {}};
    rovanta::StartupState state(match.options);
    // Slot 0 belongs to the first player, whose files the release below is checked against.
    state.tl_files[0] = create("p1.tl");
    state.dump_files[0] = create("p1.dump");
    match.players.push_back(rovanta::build_player(0, spec, state));
    match.players.push_back(rovanta::build_player(1, "helper", state));
    return match;
  }

  fs::path dir_;
};

TEST_F(ReplayStart, ReleasesThePlayersAndWritesNothingButTheTimeUsed) {
  // The port comes from a holder dropped at the end of the block, so it was free just before
  // build_match binds it; the failing try_bind afterwards shows the strict TCP player now holds
  // it.
  std::uint16_t port = 0;
  {
    const PortHolder freed;  // free a moment ago
    EXPECT_TRUE(freed.holding());
    port = freed.port();
  }
  auto match = build_match("tcp-" + std::to_string(port) + "-strict");
  EXPECT_FALSE(tessaro::player::tcp::Listener::try_bind(port).has_value());  // bound by the player

  // release_for_replay consumes the match; afterwards only the tl file has content, "0\n", and the
  // port can be bound again, so the player's listener was closed.
  rovanta::startup::release_for_replay(std::move(match));
  EXPECT_EQ(read_file(dir_ / "p1.tl"), "0\n");
  EXPECT_EQ(read_file(dir_ / "p1.dump"), "");
  EXPECT_EQ(read_file(dir_ / "game.log"), "");
  EXPECT_EQ(read_file(dir_ / "results.txt"), "");
  EXPECT_TRUE(tessaro::player::tcp::Listener::try_bind(port).has_value());  // the port is closed again
}

// A replay makes no player, so a port held by another program is no reason
// to refuse it; only a keyboard player's camera reaches the viewer.
TEST_F(ReplayStart, APortHeldByAnotherProgramIsNoReasonToRefuseAReplay) {
  PortHolder other;
  EXPECT_TRUE(other.holding());
  rovanta_model::Options options;
  options.team_size = 3;
  rovanta::StartupState state(options);
  // A TCP spec applied to a replay records no listener, so a port another program holds causes no
  // failure.
  rovanta::apply_to_replay(0, "tcp-" + std::to_string(other.port()) + "-strict", state);
  EXPECT_FALSE(state.listeners[0].has_value());
  EXPECT_FALSE(state.keyboard.has_value());
  // A keyboard spec sets the keyboard player at index 1 and the camera robot; the expected robot 4
  // rests on the team_size of 3 set above.
  rovanta::apply_to_replay(1, "keyboard", state);
  ASSERT_TRUE(state.keyboard.has_value());
  EXPECT_EQ(state.keyboard->player_index, 1u);
  EXPECT_EQ(state.camera_follow_robot, 4u);
}

// In a live match the same held port ends build_match with status 101 and a message naming the
// port, checked by EXPECT_EXIT in a child process.
TEST_F(ReplayStart, APortHeldByAnotherProgramStillEndsALiveGame) {
  PortHolder other;
  EXPECT_TRUE(other.holding());
  const std::string port = std::to_string(other.port());
  EXPECT_EXIT(build_match("tcp-" + port), ::testing::ExitedWithCode(101), "^Failed to listen port " + port + ": ");
}

}  // namespace
