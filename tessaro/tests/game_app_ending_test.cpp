// How a live match in the window ends when a file cannot be written: the
// program ends with 101 and the reason, as headless, with the log cut at its
// last whole line; and what closing the window reports.
#include "game_app_fixture.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using game_app_fixture::App;
using tessaro::player::BoxedPlayer;

using game_app_fixture::empty_players;

// Finishes as a time-limited player whose time-used file is on a full disk.
class FailingFinishPlayer final : public tessaro::player::Player<fake::Game> {
 public:
  tessaro::player::Result<fake::Game> get_action(fake::Rules, fake::PlayerView) override {
    return tessaro::player::Reply<fake::Game>{};
  }
  void finish() override { logging::fatal("Failed to write time used", "No space left on device (os error 28)"); }
};

std::optional<prelude::File> open_device(const char* path) {
  auto file = prelude::File::create(path);
  EXPECT_TRUE(file.has_value()) << path;
  return std::move(*file);
}

// Frames for as long as the process lives; a bound only against a hang.
void play_frames(App& app) {
  for (int i = 0; i < 200000; ++i) {
    app.update(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

struct FailingFile {
  const char* name;
  bool log_on_full_device;
  bool player_fails_to_finish;
  const char* message;
};
std::ostream& operator<<(std::ostream& out, const FailingFile& c) { return out << c.name; }

class FailedWrite : public ::testing::TestWithParam<FailingFile> {};

TEST_P(FailedWrite, EndsTheProgramWith101AndTheReason) {
  const FailingFile& c = GetParam();
  test_support::ScratchDir dir;
  EXPECT_EXIT(
      {
        fake::Options options;
        options.ticks = c.log_on_full_device ? 100000 : 5;
        auto screen = std::make_shared<fake::Screen>();
        auto players = empty_players();
        if (c.player_fails_to_finish) players[1] = std::make_unique<FailingFinishPlayer>();
        App app(options, c.log_on_full_device ? open_device("/dev/full") : dir.create("game.log"), std::nullopt,
                std::move(players), fake::viewer_factory(screen));
        play_frames(app);
      },
      ::testing::ExitedWithCode(101), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FailedWrite,
    ::testing::Values(FailingFile{"log", true, false, "^Failed to write to log file: No space left on device"},
                      FailingFile{"time_used", false, true, "^Failed to write time used: No space left on device"}),
    [](const auto& info) { return std::string(info.param.name); });

// A log that fails only when the window closes (its last buffered lines do
// not fit) makes the ending a failure, with the reason.
TEST(MatchEnd, LogFailingAtTheCloseIsReportedOnce) {
  fake::Options options;
  options.ticks = 100000;
  auto screen = std::make_shared<fake::Screen>();
  std::shared_ptr<tessaro::app::game::MatchEnd> ending;
  testing::internal::CaptureStderr();
  {
    App app(options, open_device("/dev/full"), std::nullopt, empty_players(), fake::viewer_factory(screen));
    ending = app.ending();
    app.update(1.0 / 60.0);  // fewer lines than the buffer holds: nothing is written yet
  }
  EXPECT_TRUE(ending->close());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to write to log file: No space left on device (os error 28)\n");
}

TEST(MatchEnd, AClosedMatchWithWrittenFilesEndsWell) {
  test_support::ScratchDir dir;
  fake::Options options;
  options.ticks = 100000;
  auto screen = std::make_shared<fake::Screen>();
  std::shared_ptr<tessaro::app::game::MatchEnd> ending;
  {
    App app(options, dir.create("game.log"), std::nullopt, empty_players(), fake::viewer_factory(screen));
    ending = app.ending();
    for (int i = 0; i < 5; ++i) app.update(1.0 / 60.0);
  }
  EXPECT_FALSE(ending->close());
  EXPECT_FALSE(test_support::read_lines(dir / "game.log").empty());
}

}  // namespace
