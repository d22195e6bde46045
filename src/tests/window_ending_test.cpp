// The program with a real window, ended the hostile ways: files that cannot be
// written, a hang-up, the window system lost, and replays of logs that never
// end a line, come through a pipe, hold empty lines or a rate of 0. Needs an
// X display (xvfb-run); skipped without one. Every wait is for the condition
// it checks, with a deadline only against a hang.

#include "support/processes.hpp"
#include "support/whole_log.hpp"

#include "prelude_testing/wait_until.hpp"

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
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

using prelude_testing::wait_until;

// Against a hang only: the waits end as soon as what they check holds.
constexpr std::chrono::seconds deadline = 90s;

class Program {
 public:
  // `shell_prefix`, when given, runs the program through `sh -c` after it
  // (a file-size limit, say).
  Program(std::vector<std::string> args, const fs::path& dir, const std::string& shell_prefix = "")
      : out_(dir / "out.txt"), err_(dir / "err.txt") {
    args.insert(args.begin(), ROVANTA_BINARY);
    if (!shell_prefix.empty()) {
      std::string command = shell_prefix + " exec";
      for (const auto& arg : args) command += " '" + arg + "'";
      args = {"sh", "-c", command};
    }
    pid_ = test_support::spawn(std::move(args), test_support::program_environment(), out_, err_);
    EXPECT_GT(pid_, 0);
  }
  ~Program() {
    if (running()) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  bool running() {
    if (raw_) return false;
    int raw = 0;
    if (::waitpid(pid_, &raw, WNOHANG) == 0) return true;
    raw_ = raw;
    return false;
  }
  // The exit status (128 + signal when a signal ended it), once it has ended
  // by itself or after `signal`; -1 when it did not end before the deadline.
  int end(std::optional<int> signal = std::nullopt, std::chrono::seconds limit = deadline) {
    if (signal && running()) ::kill(pid_, *signal);
    if (!wait_until(limit, [&] { return !running(); }, "the program to end")) return -1;
    return WIFEXITED(*raw_) ? WEXITSTATUS(*raw_) : 128 + WTERMSIG(*raw_);
  }
  pid_t pid() const { return pid_; }
  std::string out() const { return read_file(out_); }
  std::string err() const { return read_file(err_); }

 private:
  pid_t pid_ = -1;
  std::optional<int> raw_;
  fs::path out_, err_;
};

using test_support::check_whole_log;

std::uintmax_t size_of(const fs::path& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  return error ? 0 : size;
}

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
    EXPECT_EQ(headless.end(), 0) << headless.err();
    return dir_ / name;
  }

  fs::path dir_;
};

// A results or log file that cannot be written ends the live game as it ends
// a headless one: status 101 and the reason; the log ends at a whole line.
TEST_F(WindowEnding, AFileThatCannotBeWrittenEndsTheLiveGameWith101) {
  {
    Program live({"--p1", "empty", "--p2", "empty", "--no-countdown", "--duration", "20", "--results-file",
                  "/dev/full"},
                 dir_);
    EXPECT_EQ(live.end(), 101) << live.err();
    EXPECT_NE(live.err().find("Failed to write results: No space left on device"), std::string::npos) << live.err();
  }
  {
    // 100 blocks of 512 bytes: about 35 views.
    Program live({"--p1", "empty", "--p2", "helper", "--no-countdown", "--log-file", path("limited.log")}, dir_,
                 "ulimit -f 100;");
    EXPECT_EQ(live.end(), 101) << live.err();
    EXPECT_NE(live.err().find("Failed to write to log file: File too large"), std::string::npos) << live.err();
    EXPECT_GT(check_whole_log(dir_ / "limited.log"), 5u);
  }
}

// A hang-up closes the window as SIGTERM does; a match closed before its end
// leaves the previous results file as it was.
TEST_F(WindowEnding, HangUpClosesLikeTerminateAndKeepsThePreviousResults) {
  std::ofstream(dir_ / "results.txt") << "1:2:ok\n2:0:ok\n7\n";
  Program live({"--p1", "empty", "--p2", "helper", "--no-countdown", "--log-file", path("game.log"), "--results-file",
                path("results.txt")},
               dir_);
  // Lines reach the file in 8 KiB pieces: the match is being played.
  ASSERT_TRUE(wait_until(deadline, [&] { return size_of(dir_ / "game.log") > 0 || !live.running(); },
                         "the first lines of game.log"))
      << live.err();
  EXPECT_EQ(live.end(SIGHUP), 0) << live.err();
  EXPECT_EQ(live.err(), "");
  EXPECT_GT(check_whole_log(dir_ / "game.log"), 0u);
  EXPECT_EQ(read_file(dir_ / "results.txt"), "1:2:ok\n2:0:ok\n7\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 4) << "nothing left beside it";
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
    ASSERT_TRUE(wait_until(deadline, [&] { return size_of(log) > 0 || !live.running(); },
                           "the first lines of " + log.filename().string()))
        << live.err();
    const pid_t xdotool = test_support::spawn(
        {"xdotool", "search", "--pid", std::to_string(live.pid()), "--name", "^Rovanta$", c.command},
        test_support::program_environment(), dir_ / "xdotool.out", dir_ / "xdotool.err");
    ASSERT_GT(xdotool, 0);
    int raw = 0;
    ::waitpid(xdotool, &raw, 0);
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << read_file(dir_ / "xdotool.err");
    EXPECT_EQ(live.end(), 0) << live.err();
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
      deadline,
      [&] {
        writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return writer >= 0 || !replay.running();
      },
      "the replay to open the pipe"))
      << replay.err();
  ASSERT_GE(writer, 0) << replay.err();
  const std::string log = read_file(headless_log("game.log", 5));
  const std::string part = log.substr(0, log.find('\n') + 20);  // the rules and the start of a view
  ASSERT_EQ(::write(writer, part.data(), part.size()), static_cast<ssize_t>(part.size()));
  // Taken in by the replay (after its window has loaded): the pipe is empty.
  int pending = 0;
  ASSERT_TRUE(wait_until(
      deadline,
      [&] {
        ::ioctl(writer, FIONREAD, &pending);
        return pending == 0 || !replay.running();
      },
      "the replay to empty the pipe", [&] { return std::to_string(pending) + " bytes still in the pipe"; }))
      << replay.err();
  const auto sent = std::chrono::steady_clock::now();
  EXPECT_EQ(replay.end(SIGTERM, 30s), 0) << replay.err();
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
    EXPECT_EQ(replay.end(), 101) << c.log;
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
      deadline,
      [&] {
        return replay.out().find("The rules give 0 ticks per second: played at 60 ticks per second") !=
                   std::string::npos ||
               !replay.running();
      },
      "the note on the rate of 0", [&] { return replay.out(); }))
      << replay.err();
  // The empty lines come last: once the log is read, the replay goes on.
  ASSERT_TRUE(replay.running()) << replay.err();
  EXPECT_EQ(replay.end(SIGTERM), 0) << replay.err();
  EXPECT_EQ(replay.err(), "");
}

}  // namespace
