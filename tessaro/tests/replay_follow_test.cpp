// A replay following a log under hostile conditions: empty lines, a log
// rewritten or replaced while followed, a pipe with no writer, a file that
// never ends a line. Every message names the file and the line.
#include "replay_fixture.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

using replay_fixture::append;
using replay_fixture::no_time_limit;
using test_support::frame;
using replay_fixture::Replay;
using replay_fixture::rules_line;
using replay_fixture::view_line;

TEST(ReplayFollow, EmptyLinesAreSkipped) {
  test_support::ScratchDir dir;
  append(dir / "game.log", "\n" + rules_line + "\n\n" + view_line(0) + "\r\n \n" + view_line(1) + "\n\n");
  auto screen = std::make_shared<fake::Screen>();
  Replay replay((dir / "game.log").string(), fake::viewer_factory(screen));
  replay.set_reading_time(no_time_limit);
  for (int i = 0; i < 3; ++i) replay.update(frame);
  ASSERT_EQ(screen->views.size(), 2u);
  EXPECT_EQ(screen->views[1].current_tick, 1u);
}

struct Hostile {
  const char* name;
  std::string log;                            // written before the replay opens it
  std::function<void(const fs::path&)> then;  // done after the first frames
  std::string message;                        // a pattern for standard error
};
std::ostream& operator<<(std::ostream& out, const Hostile& c) { return out << c.name; }

class ReplayFollowFails : public ::testing::TestWithParam<Hostile> {};

TEST_P(ReplayFollowFails, EndsWithTheFileTheLineAndWhy) {
  const Hostile& c = GetParam();
  test_support::ScratchDir dir;
  const fs::path path = dir / "game.log";
  append(path, c.log);
  auto screen = std::make_shared<fake::Screen>();
  Replay replay(path.string(), fake::viewer_factory(screen));
  replay.set_reading_time(no_time_limit);
  EXPECT_EXIT(
      {
        for (int i = 0; i < 3; ++i) replay.update(frame);
        if (c.then) c.then(path);
        for (int i = 0; i < 3; ++i) replay.update(frame);
      },
      ::testing::ExitedWithCode(101), c.message);
}

const std::string three_views = rules_line + "\n" + view_line(0) + "\n" + view_line(1) + "\n" + view_line(2) + "\n";

INSTANTIATE_TEST_SUITE_P(
    Logs, ReplayFollowFails,
    ::testing::Values(
        Hostile{"bad_view", rules_line + "\n\n" + view_line(0) + "\n{\"current_tick\":\n", nullptr,
                "^Failed to parse view: \"/[^\"]*/game.log\" line 4: "},
        Hostile{"bad_rules", view_line(0) + "\n", nullptr, "^Failed to parse rules: \"/[^\"]*/game.log\" line 1: "},
        Hostile{"invalid_utf8", rules_line + "\n\xff\n", nullptr,
                "^Failed to read another line: \"/[^\"]*/game.log\" line 2: stream did not contain valid UTF-8"},
        // What the game's checks and the viewer refuse names the line too.
        Hostile{"refused_rules", "\n" R"({"seed":-3,"max_tick_count":100})" "\n", nullptr,
                "^Invalid seed: \"/[^\"]*/game.log\" line 2: -3\n"},
        Hostile{"refused_view", three_views + "\n" R"({"current_tick":3,"total":101.5})" "\n", nullptr,
                "^Invalid view: \"/[^\"]*/game.log\" line 6: total 101\\.500000 is above 100\n"},
        Hostile{"beyond_the_viewer", three_views + R"({"current_tick":3,"total":-1})" "\n", nullptr,
                "^Invalid view: \"/[^\"]*/game.log\" line 5: `total` \\(-1[.0-9]*\\) is below 0\n"},
        // Rewritten by a new run while followed: cut to its rules line.
        Hostile{"shrunk", three_views, [](const fs::path& p) { fs::resize_file(p, rules_line.size() + 1); },
                "^Failed to read another line: \"/[^\"]*/game.log\" line 5: the file shrank from [0-9]+ to [0-9]+ bytes"},
        // Removed and written anew under the same name.
        Hostile{"replaced", three_views,
                [](const fs::path& p) {
                  fs::remove(p);
                  append(p, three_views + view_line(3) + "\n");
                },
                "^Failed to read another line: \"/[^\"]*/game.log\" line 5: the file was replaced by another one"},
        // Another match copied over it in place (same file, truncated, then
        // written longer): the old end falls on a line start of the new log,
        // whose later views would otherwise pass for this match's.
        Hostile{"rewritten_in_place", three_views,
                [](const fs::path& p) {
                  std::string other = R"({"seed":8,"max_tick_count":100})" "\n";
                  for (int tick = 0; tick < 6; ++tick) {
                    other += R"({"current_tick":)" + std::to_string(tick) + R"(,"total":0.7})" "\n";
                  }
                  std::ofstream(p, std::ios::binary | std::ios::trunc) << other;
                },
                "^Failed to read another line: \"/[^\"]*/game.log\" line 5: the file was replaced or rewritten "
                "while it was followed"},
        // A line without end: the cap stops it, whatever it holds.
        Hostile{"endless_line", rules_line + "\n",
                [](const fs::path& p) {
                  std::ofstream out(p, std::ios::binary | std::ios::app);
                  const std::string chunk(1 << 20, 'x');
                  for (std::size_t i = 0; i <= line_streamer::LineStreamer::max_line_bytes >> 20; ++i) out << chunk;
                },
                "^Failed to read another line: \"/[^\"]*/game.log\" line 2: the line is longer than 16777216 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

// A first view the game's checks refuse is refused before a viewer is built
// from it: the factory would say so first.
TEST(ReplayFollow, ARefusedFirstViewBuildsNoViewer) {
  test_support::ScratchDir dir;
  append(dir / "game.log", rules_line + "\n" R"({"current_tick":0,"total":101.5})" "\n");
  auto screen = std::make_shared<fake::Screen>();
  auto factory = [inner = fake::viewer_factory(screen)](const fake::Rules& rules, const fake::RenderView& view) {
    std::fputs("viewer built\n", stderr);
    return inner(rules, view);
  };
  tessaro::app::replay::ReplayApp<fake::Game, fake::ScriptedViewer, decltype(factory), fake::RecordChecks> replay(
      (dir / "game.log").string(), std::move(factory));
  replay.set_reading_time(no_time_limit);
  EXPECT_EXIT(replay.update(frame), ::testing::ExitedWithCode(101),
              "^Invalid view: \"/[^\"]*/game.log\" line 2: total 101\\.500000 is above 100\n$");
}

TEST(ReplayFollow, DevZeroEndsAtTheLineCap) {
  auto screen = std::make_shared<fake::Screen>();
  Replay replay("/dev/zero", fake::viewer_factory(screen));
  EXPECT_EXIT(replay.update(frame), ::testing::ExitedWithCode(101),
              "^Failed to read another line: \"/dev/zero\" line 1: the line is longer than");
}

// A pipe: opening it waits for no writer, and a writer that pauses holds no frame.
TEST(ReplayFollow, APipeIsReadWithoutWaiting) {
  test_support::ScratchDir dir;
  const fs::path fifo = dir / "game.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto screen = std::make_shared<fake::Screen>();
  Replay replay(fifo.string(), fake::viewer_factory(screen));  // no writer yet
  replay.set_reading_time(no_time_limit);
  replay.update(frame);
  EXPECT_EQ(replay.waiting_for_record(), 1);

  const int writer = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  const std::string first = rules_line + "\n" + view_line(0).substr(0, 7);
  ASSERT_EQ(::write(writer, first.data(), first.size()), static_cast<ssize_t>(first.size()));
  // The writer pauses in the middle of a line: frames go on.
  for (int i = 0; i < 3; ++i) replay.update(frame);
  EXPECT_EQ(replay.waiting_for_record(), 2);
  const std::string rest = view_line(0).substr(7) + "\n";
  ASSERT_EQ(::write(writer, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
  ::close(writer);
  for (int i = 0; i < 3; ++i) replay.update(frame);
  EXPECT_EQ(replay.waiting_for_record(), 0);
  EXPECT_EQ(screen->views.size(), 1u);
}

}  // namespace
