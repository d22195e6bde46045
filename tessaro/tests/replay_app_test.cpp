#include "replay_fixture.hpp"
#include "test_support.hpp"

#include "prelude/interruption.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using replay_fixture::append;
using replay_fixture::no_time_limit;
using test_support::frame;
using replay_fixture::Replay;
using replay_fixture::rules_line;
using replay_fixture::view_line;

// Counts what each frame added to the viewer.
std::size_t frame_views(Replay& replay, const fake::Screen& screen) {
  const std::size_t before = screen.views.size();
  replay.update(frame);
  return screen.views.size() - before;
}

TEST(ReplayApp, ReadsAtMost32LinesAFrameTheRulesLineIncluded) {
  test_support::ScratchDir dir;
  std::string log = rules_line + "\n";
  for (std::uint64_t tick = 0; tick < 100; ++tick) log += view_line(tick) + "\n";
  append(dir / "game.log", log);
  auto screen = std::make_shared<fake::Screen>();
  Replay replay((dir / "game.log").string(), fake::viewer_factory(screen));
  replay.set_reading_time(no_time_limit);

  std::vector<std::size_t> per_frame;
  for (int i = 0; i < 6; ++i) per_frame.push_back(frame_views(replay, *screen));
  EXPECT_EQ(per_frame, (std::vector<std::size_t>{31, 32, 32, 5, 0, 0}));
  EXPECT_EQ(screen->built, 1);
  EXPECT_EQ(screen->rules.max_tick_count, 100);
  ASSERT_EQ(screen->views.size(), 100u);
  for (std::uint64_t tick = 0; tick < 100; ++tick) {
    EXPECT_EQ(screen->views[tick].current_tick, tick);
    EXPECT_TRUE(screen->customs[tick].empty());
  }
}

// Blank lines cost none of a frame's 32 records: a log that begins with many
// of them shows its first view in the first frame, and reads as fast as any.
TEST(ReplayApp, BlankLinesDoNotSpendTheRecordsOfAFrame) {
  test_support::ScratchDir dir;
  std::string log;
  for (int i = 0; i < 100; ++i) log += i % 2 == 0 ? "\n" : " \r\n";
  log += rules_line + "\n";
  for (std::uint64_t tick = 0; tick < 100; ++tick) log += view_line(tick) + (tick % 10 == 0 ? "\n\n\n" : "\n");
  append(dir / "game.log", log);
  auto screen = std::make_shared<fake::Screen>();
  Replay replay((dir / "game.log").string(), fake::viewer_factory(screen));
  replay.set_reading_time(no_time_limit);

  std::vector<std::size_t> per_frame;
  for (int i = 0; i < 5; ++i) per_frame.push_back(frame_views(replay, *screen));
  EXPECT_EQ(per_frame, (std::vector<std::size_t>{31, 32, 32, 5, 0}));
  ASSERT_EQ(screen->views.size(), 100u);
  EXPECT_EQ(screen->views.back().current_tick, 99u);
}

// A stop request (a signal) ends the window between frames: the frame that
// sees it reads nothing more. The request is for the whole process, so it is
// made in a child process.
TEST(ReplayAppDeathTest, AStopRequestEndsTheReadingOfAFrame) {
  test_support::ScratchDir dir;
  const auto path = dir / "game.log";
  std::string log = rules_line + "\n";
  for (std::uint64_t tick = 0; tick < 10; ++tick) log += view_line(tick) + "\n";
  append(path, log);
  const auto stopped = [&] {
    auto screen = std::make_shared<fake::Screen>();
    Replay replay(path.string(), fake::viewer_factory(screen));
    replay.update(frame);
    const std::size_t before = screen->views.size();
    append(path, view_line(10) + "\n" + view_line(11) + "\n");
    prelude::interruption::request(SIGTERM);
    replay.update(frame);
    std::fprintf(stderr, "%zu views before the request, %zu after\n", before, screen->views.size());
    return before == 10 && screen->views.size() == 10 && screen->read_to_end == std::vector<bool>{true, false};
  };
  EXPECT_EXIT(std::_Exit(stopped() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// Before each of its updates the viewer learns whether the frame read all the
// log holds for now, or left lines for later frames.
TEST(ReplayApp, TellsTheViewerWhetherAFrameReadTheLogToItsEnd) {
  test_support::ScratchDir dir;
  const auto path = dir / "game.log";
  std::string log = rules_line + "\n";
  for (std::uint64_t tick = 0; tick < 95; ++tick) log += view_line(tick) + "\n";
  append(path, log);
  auto screen = std::make_shared<fake::Screen>();
  Replay replay(path.string(), fake::viewer_factory(screen));
  replay.set_reading_time(no_time_limit);
  for (int i = 0; i < 5; ++i) replay.update(frame);
  // 96 lines: three full frames, then one that finds nothing more.
  EXPECT_EQ(screen->read_to_end, (std::vector<bool>{false, false, false, true, true}));

  std::string more;
  for (std::uint64_t tick = 95; tick < 135; ++tick) more += view_line(tick) + "\n";
  append(path, more);
  screen->read_to_end.clear();
  for (int i = 0; i < 3; ++i) replay.update(frame);
  EXPECT_EQ(screen->read_to_end, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(screen->views.size(), 135u);
}

// A log still being written: each frame sees what the file holds, never half a line.
TEST(ReplayApp, FollowsALogAsItGrows) {
  test_support::ScratchDir dir;
  const auto path = dir / "game.log";
  append(path, "");
  auto screen = std::make_shared<fake::Screen>();
  Replay replay(path.string(), fake::viewer_factory(screen));

  struct Step {
    std::string appended;
    bool has_viewer;
    std::size_t views;
  };
  const std::string second = view_line(1);
  const std::vector<Step> steps = {
      {"", false, 0},                                        // empty file: nothing, no failure
      {rules_line + "\n", false, 0},                         // rules only: still waiting
      {view_line(0).substr(0, 10), false, 0},                // half a view line is held back
      {view_line(0).substr(10) + "\n", true, 1},             // its end arrives: the viewer is built
      {second.substr(0, 5), true, 1},
      {second.substr(5) + "\n" + view_line(2) + "\n", true, 3},
  };
  for (const Step& step : steps) {
    append(path, step.appended);
    replay.update(frame);
    replay.update(frame);
    EXPECT_EQ(replay.has_viewer(), step.has_viewer) << step.appended;
    EXPECT_EQ(screen->views.size(), step.views) << step.appended;
  }
  EXPECT_EQ(screen->built, 1);
}

struct BadLog {
  const char* name;
  std::string text;
  std::string message;
};

std::ostream& operator<<(std::ostream& out, const BadLog& c) { return out << c.name; }

class ReplayAppBadLog : public ::testing::TestWithParam<BadLog> {};

TEST_P(ReplayAppBadLog, EndsTheProgramWithTheMessage) {
  test_support::ScratchDir dir;
  append(dir / "game.log", GetParam().text);
  auto screen = std::make_shared<fake::Screen>();
  Replay replay((dir / "game.log").string(), fake::viewer_factory(screen));
  EXPECT_EXIT(
      for (int i = 0; i < 3; ++i) replay.update(frame), ::testing::ExitedWithCode(101), "^" + GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReplayAppBadLog,
    ::testing::Values(BadLog{"first_line_a_view", view_line(0) + "\n", "Failed to parse rules: "},
                      BadLog{"text_after_a_blank_line", rules_line + "\n" + view_line(0) + "\n\nx\n", "Failed to parse view: "},
                      BadLog{"garbage_first_view", rules_line + "\n{\"current_tick\":\n", "Failed to parse view: "},
                      BadLog{"invalid_utf8", rules_line + "\n\xff\xfe\n", "Failed to read another line: "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplayApp, MissingFileEndsTheProgram) {
  test_support::ScratchDir dir;
  auto screen = std::make_shared<fake::Screen>();
  EXPECT_EXIT(Replay((dir / "absent.log").string(), fake::viewer_factory(screen)), ::testing::ExitedWithCode(101),
              "^Failed to open file: ");
}

}  // namespace
