// The program with a real window, ended the hostile ways: files that cannot be
// written, a hang-up, the window system lost, and replays of logs that never
// end a line, come through a pipe, hold empty lines or a rate of 0. Needs an
// X display (xvfb-run); skipped without one. Every wait is for the condition
// it checks, with a deadline only against a hang.

#include "support/processes.hpp"
#include "support/program.hpp"
#include "support/whole_log.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test_support::read_file;

using prelude_testing::generous;
using prelude_testing::wait_until;
using test_support::Program;
using test_support::size_of;

using test_support::check_whole_log;

class WindowEnding : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
    dir_ = fs::temp_directory_path() /
           ("rovanta-window-ending-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // A finished headless match's log.
  fs::path headless_log(const std::string& name, int ticks) {
    Program headless({"--noshow", "--p1", "empty", "--p2", "helper", "--duration", std::to_string(ticks),
                      "--log-file", path(name)},
                     dir_);
    EXPECT_EQ(headless.wait(), 0) << headless.err();
    return dir_ / name;
  }

  // Whether the process shows a window of its own, as the X server tells.
  bool has_window(pid_t pid) const {
    const pid_t search = test_support::spawn({"xdotool", "search", "--pid", std::to_string(pid), "--name", "^Rovanta$"},
                                             test_support::program_environment(), dir_ / "xdotool.out",
                                             dir_ / "xdotool.err");
    int raw = 0;
    return search > 0 && ::waitpid(search, &raw, 0) == search && WIFEXITED(raw) && WEXITSTATUS(raw) == 0;
  }

  fs::path dir_;
};

// Whether the process has a handler of its own for each of `signals`, as its
// /proc status tells. No longer running counts as caught: there is nothing left
// to wait for.
bool catches_all(pid_t pid, const std::vector<int>& signals) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
    for (const int signal : signals) {
      if ((caught & (1ULL << (signal - 1))) == 0) return false;
    }
    return true;
  }
  return true;
}

// A results or log file that cannot be written ends the live game as it ends
// a headless one: status 101 and the reason; the log ends at a whole line.
TEST_F(WindowEnding, AFileThatCannotBeWrittenEndsTheLiveGameWith101) {
  {
    Program live({"--p1", "empty", "--p2", "empty", "--no-countdown", "--duration", "20", "--results-file",
                  "/dev/full"},
                 dir_);
    EXPECT_EQ(live.wait(), 101) << live.err();
    EXPECT_NE(live.err().find("Failed to write results: \"/dev/full\": No space left on device"), std::string::npos)
        << live.err();
  }
  {
    // 100 blocks of 512 bytes: about 35 views.
    Program live({"--p1", "empty", "--p2", "helper", "--no-countdown", "--log-file", path("limited.log")}, dir_,
                 "ulimit -f 100;");
    EXPECT_EQ(live.wait(), 101) << live.err();
    EXPECT_NE(live.err().find("Failed to write to log file: File too large"), std::string::npos) << live.err();
    EXPECT_GT(check_whole_log(dir_ / "limited.log"), 5u);
  }
}

// A game log whose reader stopped reading (a pipe that is never read) cannot
// hold the window: the close that SIGTERM asks for comes within the stop's
// short drain time, says how many lines the reader never got, and is still a
// close (status 0).
TEST_F(WindowEnding, StopClosesALiveGameWhoseLogReaderStoppedReading) {
  const fs::path fifo = dir_ / "game.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // never read
  ASSERT_GE(reader, 0);
  // One page: the live game writes its log 8 KiB at a time, so once the pipe
  // is full the game thread is inside a write that cannot end.
  const int capacity = ::fcntl(reader, F_SETPIPE_SZ, 4096);
  ASSERT_GT(capacity, 0);
  Program live({"--p1", "empty", "--p2", "helper", "--no-countdown", "--log-file", fifo.string()}, dir_);
  int held = 0;
  ASSERT_TRUE(wait_until(
      generous, [&] { return (::ioctl(reader, FIONREAD, &held) == 0 && held >= capacity) || !live.running(); },
      "the pipe to be full", [&] { return std::to_string(held) + " bytes in the pipe; " + live.state(); }));
  // The bound only ends a hang; it is no measure of the drain time.
  EXPECT_EQ(live.close(30s), 0) << live.state();
  EXPECT_TRUE(std::regex_match(live.err(), std::regex("[1-9]\\d* lines could not be written to the game log "
                                                      "\"[^\"]+game\\.fifo\": its reader stopped reading\n")))
      << live.err();
  ::close(reader);
}

// A hang-up closes the window as SIGTERM does; a match closed before its end
// leaves the previous results file as it was.
TEST_F(WindowEnding, HangUpClosesLikeTerminateAndKeepsThePreviousResults) {
  std::ofstream(dir_ / "results.txt") << "1:2:ok\n2:0:ok\n7\n";
  Program live({"--p1", "empty", "--p2", "helper", "--no-countdown", "--log-file", path("game.log"), "--results-file",
                path("results.txt")},
               dir_);
  // Lines reach the file in 8 KiB pieces: the match is being played.
  ASSERT_TRUE(wait_until(generous, [&] { return size_of(dir_ / "game.log") > 0 || !live.running(); },
                         "the first log lines", [&] { return live.state(); }));
  EXPECT_EQ(live.close(generous, SIGHUP), 0) << live.err();
  EXPECT_EQ(live.err(), "");
  EXPECT_GT(check_whole_log(dir_ / "game.log"), 0u);
  EXPECT_EQ(read_file(dir_ / "results.txt"), "1:2:ok\n2:0:ok\n7\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 4) << "nothing left beside it";
}

// SIGINT, SIGTERM and SIGHUP are the window's close request from the moment
// the program starts: sent at start-up (held blocked until the program runs,
// once it has taken the signals but has no window yet, once its window is up
// while the viewer loads) or during the match, each ends the program as a
// close does, with status 0, whole log lines and the previous results kept.
// Each moment is a state the program is seen in, never a time after its start:
// before it takes the signals no code of the program runs (a slow loader, a
// sanitizer's set-up), which the case "at start" covers.
TEST_F(WindowEnding, StopSignalsAtAnyMomentCloseAsTheWindowDoes) {
  enum class Moment { AtStart, SignalsTaken, WindowUp, Playing };
  const std::pair<Moment, std::string> moments[] = {{Moment::AtStart, "at start"},
                                                    {Moment::SignalsTaken, "once the signals are taken"},
                                                    {Moment::WindowUp, "once the window is up"},
                                                    {Moment::Playing, "while playing"}};
  const std::pair<int, std::string> signals[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};
  const std::string previous_results = "1:2:ok\n2:0:ok\n7\n";
  for (const auto& [signal, name] : signals) {
    for (const auto& [moment, moment_name] : moments) {
      SCOPED_TRACE(name + " " + moment_name);
      std::ofstream(dir_ / "results.txt") << previous_results;
      fs::remove(dir_ / "game.log");
      const std::vector<int> blocked =
          moment == Moment::AtStart ? std::vector<int>{SIGINT, SIGTERM, SIGHUP} : std::vector<int>{};
      Program live({"--p1", "empty", "--p2", "helper", "--no-countdown", "--log-file", path("game.log"),
                    "--results-file", path("results.txt")},
                   dir_, "", blocked);
      const auto reached = [&]() -> bool {
        if (!live.running()) return true;
        switch (moment) {
          case Moment::AtStart: return true;
          case Moment::SignalsTaken: return catches_all(live.pid(), {SIGINT, SIGTERM, SIGHUP});
          case Moment::WindowUp: return has_window(live.pid());
          case Moment::Playing: return size_of(dir_ / "game.log") > 0;
        }
        return true;
      };
      ASSERT_TRUE(wait_until(generous, reached, moment_name, [&] { return live.state(); }));
      EXPECT_EQ(live.close(generous, signal), 0) << live.state();
      EXPECT_EQ(live.err(), "");
      if (size_of(dir_ / "game.log") > 0) check_whole_log(dir_ / "game.log");
      EXPECT_EQ(read_file(dir_ / "results.txt"), previous_results);
    }
  }
}

// The window killed from outside (its X connection closed) or destroyed
// under the program: the match ends as at a close, with whole log lines and
// status 0.
TEST_F(WindowEnding, WindowLostFromOutsideEndsAsAClose) {
  struct Case {
    std::string command;
    std::string message;
  };
  const Case cases[] = {
      {"windowkill", "The connection to the window system was lost: closing\n"},
      {"windowclose", "The window system refused a request ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const fs::path log = dir_ / (c.command + ".log");
    Program live({"--p1", "empty", "--p2", "helper", "--no-countdown", "--log-file", log.string()}, dir_);
    ASSERT_TRUE(wait_until(generous, [&] { return size_of(log) > 0 || !live.running(); }, "the first log lines",
                           [&] { return live.state(); }));
    const pid_t xdotool = test_support::spawn(
        {"xdotool", "search", "--pid", std::to_string(live.pid()), "--name", "^Rovanta$", c.command},
        test_support::program_environment(), dir_ / "xdotool.out", dir_ / "xdotool.err");
    ASSERT_GT(xdotool, 0);
    int raw = 0;
    ::waitpid(xdotool, &raw, 0);
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << read_file(dir_ / "xdotool.err");
    EXPECT_EQ(live.wait(), 0) << live.err();
    EXPECT_TRUE(live.err().starts_with(c.message)) << live.err();
    EXPECT_GT(check_whole_log(log), 0u);
  }
}

// A pipe with no writer yet, then a writer that pauses in the middle of a
// line: the window keeps running and SIGTERM ends it at once.
TEST_F(WindowEnding, ReplayOfAPausedPipeNeverHoldsTheWindow) {
  const fs::path fifo = dir_ / "game.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  Program replay({"--replay", fifo.string(), "--p1", "empty"}, dir_);
  int writer = -1;
  // Opening for writing succeeds once the program holds the reading end.
  ASSERT_TRUE(wait_until(
      generous,
      [&] {
        writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return writer >= 0 || !replay.running();
      },
      "the replay to open the pipe", [&] { return replay.state(); }));
  ASSERT_GE(writer, 0) << replay.err();
  const std::string log = read_file(headless_log("game.log", 5));
  const std::string part = log.substr(0, log.find('\n') + 20);  // the rules and the start of a view
  ASSERT_EQ(::write(writer, part.data(), part.size()), static_cast<ssize_t>(part.size()));
  // Taken in by the replay (after its window has loaded): the pipe is empty.
  ASSERT_TRUE(wait_until(
      generous,
      [&] {
        int pending = 0;
        ::ioctl(writer, FIONREAD, &pending);
        return pending == 0 || !replay.running();
      },
      "the replay to take in what was written", [&] { return replay.state(); }));
  const auto sent = std::chrono::steady_clock::now();
  EXPECT_EQ(replay.close(30s), 0) << replay.err();
  EXPECT_LT(std::chrono::steady_clock::now() - sent, 10s) << "a bound against a hang, not a measure";
  EXPECT_EQ(replay.err(), "");
  ::close(writer);
}

// Hostile logs end the replay with the file, the line and why.
TEST_F(WindowEnding, ReplayOfAnEndlessLineOrAMissingLogEndsWithWhereAndWhy) {
  struct Case {
    std::string log;
    std::string message;
  };
  const Case cases[] = {
      {"/dev/zero", "Failed to read another line: \"/dev/zero\" line 1: the line is longer than 16777216 bytes"},
      // Relative: from the program's folder, which the message shows.
      {"absent-" + std::to_string(::getpid()) + ".log",
       "Failed to open file: \"absent-" + std::to_string(::getpid()) + ".log\" (" ROVANTA_PROGRAM_DIR "/absent-" +
           std::to_string(::getpid()) + ".log): No such file or directory (os error 2)\n"},
  };
  for (const Case& c : cases) {
    Program replay({"--replay", c.log, "--p1", "empty"}, dir_);
    EXPECT_EQ(replay.wait(), 101) << c.log;
    EXPECT_NE(replay.err().find(c.message), std::string::npos) << replay.err();
  }
}

// Empty lines (here after the last view) are skipped, and rules with 0 ticks
// per second play at a stated rate.
TEST_F(WindowEnding, ReplaySkipsEmptyLinesAndPlaysARateOfZero) {
  std::string log = read_file(headless_log("game.log", 20));
  const std::string rate = "\"TICKS_PER_SECOND\":60";
  ASSERT_NE(log.find(rate), std::string::npos);
  log.replace(log.find(rate), rate.size(), "\"TICKS_PER_SECOND\":0");
  std::ofstream(dir_ / "crafted.log", std::ios::binary) << log << "\n\n";
  Program replay({"--replay", path("crafted.log"), "--p1", "empty"}, dir_);
  ASSERT_TRUE(wait_until(
      generous,
      [&] {
        return replay.out().find("The rules give 0 ticks per second: played at 60 ticks per second") !=
                   std::string::npos ||
               !replay.running();
      },
      "the replay's rate notice", [&] { return replay.state(); }));
  // The empty lines come last: once the log is read, the replay goes on.
  ASSERT_TRUE(replay.running()) << replay.err();
  EXPECT_EQ(replay.close(), 0) << replay.err();
  EXPECT_EQ(replay.err(), "");
}

}  // namespace
