// End-to-end: the built program, run as a subprocess, against built-in players
// and against the test strategy program over loopback TCP.
#include "json/json.hpp"
#include "model/client_view.hpp"
#include "model/render_view.hpp"

#include "support/processes.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using test_support::read_file;

std::vector<std::string> read_lines(const fs::path& path) {
  std::vector<std::string> lines;
  std::istringstream in(read_file(path));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A port nobody listens on right now (the system's pick for port 0).
std::uint16_t free_port() { return test_support::PortHolder().port(); }

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// A child process whose output goes to files in the test's folder.
class Child {
 public:
  Child(std::vector<std::string> args, fs::path out, fs::path err,
        std::vector<std::string> env = test_support::program_environment())
      : out_(std::move(out)), err_(std::move(err)), child_(std::move(args), std::move(env), out_, err_) {}

  // Waits for the end; the deadline only guards against a hang, and leaves
  // room for the program's own 60 s wait for a strategy that never connects.
  Outcome wait() {
    Outcome outcome;
    outcome.status = child_.wait(4 * prelude_testing::generous);
    outcome.out = read_file(out_);
    outcome.err = read_file(err_);
    return outcome;
  }

 private:
  fs::path out_, err_;
  test_support::Child child_;
};

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir_ = fs::temp_directory_path() / ("rovanta-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  Child start_rovanta(std::vector<std::string> args, const std::string& tag = "rovanta",
                      std::vector<std::string> env = test_support::program_environment()) const {
    args.insert(args.begin(), ROVANTA_BINARY);
    return Child(args, dir_ / (tag + ".out"), dir_ / (tag + ".err"), std::move(env));
  }
  Outcome rovanta(std::vector<std::string> args,
                  std::vector<std::string> env = test_support::program_environment()) const {
    return start_rovanta(std::move(args), "rovanta", std::move(env)).wait();
  }
  Child start_client(std::uint16_t port, const std::string& mode) const {
    return Child({STRATEGY_CLIENT, std::to_string(port), mode}, dir_ / "client.out", dir_ / "client.err");
  }

  // The log of a finished match: the rules, then one view per tick from 0 to `ticks`.
  std::vector<rovanta_model::render_view::Game> check_log(std::uint64_t ticks) const {
    const auto lines = read_lines(path("game.log"));
    EXPECT_EQ(lines.size(), ticks + 2);
    EXPECT_TRUE(json::from_string<rovanta_model::client_view::Rules>(lines.at(0)).has_value()) << lines.at(0);
    std::vector<rovanta_model::render_view::Game> views;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      auto view = json::from_string<rovanta_model::render_view::Game>(lines[i]);
      EXPECT_TRUE(view.has_value()) << "line " << i + 1;
      if (!view) break;
      EXPECT_EQ(view->current_tick, i - 1);
      views.push_back(std::move(*view));
    }
    return views;
  }

  // Whether any robot of the player has moved between the first and the last view.
  static bool player_moved(const std::vector<rovanta_model::render_view::Game>& views, std::uint64_t player) {
    if (views.size() < 2) return false;
    for (const auto& robot : views.back().robots) {
      if (robot.player_index != player) continue;
      for (const auto& start : views.front().robots) {
        if (start.id == robot.id && !(start.position == robot.position)) return true;
      }
    }
    return false;
  }

  fs::path dir_;
};

TEST_F(Program, HeadlessMatchBetweenBuiltInStrategiesWritesLogResultsAndEmptyFiles) {
  const auto outcome =
      rovanta({"--noshow", "--p1", "helper", "--p2", "go_to_ball", "--duration", "60", "--seed", "12345", "--log-file",
               path("game.log"), "--results-file", path("results.txt"), "--p1-dump", path("p1.dump"), "--p2-tl",
               path("p2.tl")});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(outcome.out.starts_with("INFO - options: Opt {\n    player_1: \"helper\",\n")) << outcome.out;
  const auto views = check_log(60);
  ASSERT_FALSE(views.empty());
  EXPECT_TRUE(views.front().names.has_value());
  EXPECT_TRUE(player_moved(views, 0));
  EXPECT_TRUE(player_moved(views, 1));
  EXPECT_EQ(read_lines(path("game.log")).at(0).substr(0, 14), "{\"seed\":12345,");
  EXPECT_TRUE(std::regex_match(read_file(path("results.txt")), std::regex("[12]:\\d+:ok\n[12]:\\d+:ok\n12345\n")))
      << read_file(path("results.txt"));
  // Named files of players that are not TCP strategies exist and stay empty.
  EXPECT_TRUE(fs::exists(path("p1.dump")));
  EXPECT_EQ(read_file(path("p1.dump")), "");
  EXPECT_TRUE(fs::exists(path("p2.tl")));
  EXPECT_EQ(read_file(path("p2.tl")), "");
}

struct TcpCase {
  std::string mode;
  bool strict;
  int duration;
  std::string verdict;
  std::string log_line;  // expected on standard output ("" for none)
  std::size_t dump_lines;
};

std::ostream& operator<<(std::ostream& out, const TcpCase& c) { return out << c.mode; }

class TcpMatch : public Program, public ::testing::WithParamInterface<TcpCase> {};

TEST_P(TcpMatch, MatchGoesOnAndTheVerdictNamesTheFailedPlayer) {
  const TcpCase& c = GetParam();
  const std::uint16_t port = free_port();
  const std::string spec = "tcp-" + std::to_string(port) + (c.strict ? "-strict" : "");
  Child program = start_rovanta({"--noshow", "--p1", spec, "--p2", "helper", "--duration", std::to_string(c.duration),
                                 "--seed", "7", "--log-file", path("game.log"), "--results-file", path("results.txt"),
                                 "--p1-dump", path("p1.dump"), "--p1-tl", path("p1.tl")});
  Child client = start_client(port, c.mode);
  const Outcome outcome = program.wait();
  const Outcome strategy = client.wait();
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(strategy.status, 0) << strategy.err;

  const auto views = check_log(static_cast<std::uint64_t>(c.duration));
  EXPECT_TRUE(player_moved(views, 1)) << "the other player keeps playing";
  const auto results = read_lines(path("results.txt"));
  ASSERT_EQ(results.size(), 3u);
  EXPECT_TRUE(results[0].ends_with(":" + c.verdict)) << results[0];
  EXPECT_TRUE(results[1].ends_with(":ok")) << results[1];
  EXPECT_EQ(results[2], "7");

  EXPECT_NE(outcome.out.find("INFO - Waiting for client on port " + std::to_string(port) + "\n"), std::string::npos);
  if (c.log_line.empty()) {
    EXPECT_EQ(outcome.out.find("Player down"), std::string::npos) << outcome.out;
  } else {
    EXPECT_NE(outcome.out.find("\nERROR - Player down: " + c.log_line), std::string::npos) << outcome.out;
  }
  // The dump holds the lines sent, the rules (as in the log) first.
  const auto dump = read_lines(path("p1.dump"));
  EXPECT_EQ(dump.size(), c.dump_lines);
  if (!dump.empty()) {
    EXPECT_EQ(dump.front(), read_lines(path("game.log")).front());
  }
  const std::string time_used = read_file(path("p1.tl"));
  if (c.strict) {
    ASSERT_TRUE(std::regex_match(time_used, std::regex("\\d+\n"))) << time_used;
    if (c.mode == "stall") {
      EXPECT_GE(std::stoll(time_used), 21000);
    }
  } else {
    EXPECT_EQ(time_used, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Strategies, TcpMatch,
    ::testing::Values(TcpCase{"play", false, 40, "ok", "", 41},
                      TcpCase{"play", true, 40, "ok", "", 41},
                      TcpCase{"debug", false, 20, "ok", "", 21},
                      TcpCase{"disconnect", false, 20, "crash", "EOF while parsing", 5},
                      TcpCase{"garbage", false, 20, "crash", "expected value at line 1 column 1", 2},
                      TcpCase{"stall", true, 10, "crash", "Time limit", 3},
                      TcpCase{"huge", false, 10, "crash", "Line is longer than 16 MiB (player 1, tick 0, reply \"", 2}),
    [](const auto& info) { return info.param.mode + (info.param.strict ? "_strict" : ""); });

TEST_F(Program, StrategyThatNeverConnectsIsDownAfterTheWaitAndTheMatchGoesOn) {
  const std::uint16_t port = free_port();
  const auto outcome = rovanta({"--noshow", "--p1", "tcp-" + std::to_string(port), "--p2", "go_to_ball", "--duration",
                                "5", "--log-file", path("game.log"), "--results-file", path("results.txt"), "--p1-dump",
                                path("p1.dump")});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("\nERROR - Player down: Timeout waiting for client (player 1, tick 0)\n"),
            std::string::npos)
      << outcome.out;
  const auto views = check_log(5);
  EXPECT_TRUE(player_moved(views, 1));
  const auto results = read_lines(path("results.txt"));
  ASSERT_EQ(results.size(), 3u);
  EXPECT_TRUE(results[0].ends_with(":crash"));
  EXPECT_TRUE(results[1].ends_with(":ok"));
  EXPECT_EQ(read_file(path("p1.dump")), "");
}

TEST_F(Program, CommandLineStatuses) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;  // expected in standard output
    std::string err;  // expected in standard error
  };
  const std::string port = std::to_string(free_port());
  const std::string program_folder = fs::canonical(ROVANTA_BINARY).parent_path().string();
  const Case cases[] = {
      {{"--nitro", "yes"}, 1, "", "provided string was not `true` or `false`"},
      {{"--seed", "4294967296"}, 1, "", "number too large to fit in target type"},
      {{"--duration", "5", "--duration", "6"}, 1, "", "--duration"},
      {{"--p1", "empty", "--unknown"}, 1, "", "--unknown"},
      {{"--help"}, 0, "--noshow", ""},
      {{"--version"}, 0, "1.1.1", ""},
      {{"--noshow", "--p1", "empty", "--log-file", "/nonexistent-folder/game.log"}, 101, "INFO - options: Opt {",
       "Failed to create log file: \"/nonexistent-folder/game.log\": No such file or directory (os error 2)\n"},
      {{"--noshow", "--p1", "empty", "--results-file", "/nonexistent-folder/r.txt"}, 101, "",
       "Failed to create results file: \"/nonexistent-folder/r.txt\": No such file or directory (os error 2)\n"},
      {{"--noshow", "--p1", "empty", "--p2-dump", "/nonexistent-folder/d"}, 101, "",
       "Failed to create dump file: \"/nonexistent-folder/d\": No such file or directory (os error 2)\n"},
      {{"--noshow", "--p1", "empty", "--p1-tl", "/nonexistent-folder/t"}, 101, "",
       "Failed to create tl file: \"/nonexistent-folder/t\": No such file or directory (os error 2)\n"},
      // A relative path counts from the program's folder, which the message names.
      {{"--noshow", "--p1", "empty", "--log-file", "nonexistent-folder/game.log"}, 101, "",
       "Failed to create log file: \"nonexistent-folder/game.log\" (" + program_folder +
           "/nonexistent-folder/game.log): No such file or directory (os error 2)\n"},
      {{"--noshow", "--p1", "empty", "--p2", "Helper"}, 1, "",
       "--p2: \"Helper\" is not a player: tcp-PORT, tcp-PORT-strict, helper, go_to_ball, keyboard or empty\n"
       "Run with --help for more information."},
      {{"--noshow", "--p1", "foo"}, 1, "", "--p1: \"foo\" is not a player"},
      {{"--noshow", "--p1", "tcp-70000"}, 1, "", "number too large to fit in target type\nRun with --help"},
      {{"--noshow", "--p1", "tcp-" + port, "--p2", "tcp-" + port}, 101, "",
       "Failed to listen port " + port + ": Address already in use (os error 98)\n"},
      {{"--noshow", "--p1", "empty", "--export-arena", path("arena.obj")}, 1, "",
       "--export-arena cannot be used with --noshow"},
      {{"--noshow", "--p1", "empty", "--duration", "-5"}, 1, "",
       "--duration: -5 is not a whole number from 0 to 2147483647\n"},
      {{"--noshow", "--p1", "empty", "--duration", "2147483648"}, 1, "",
       "--duration: 2147483648 is not a whole number from 0 to 2147483647\n"},
      {{"--noshow", "--p1", "empty", "--results-file", ""}, 1, "", "--results-file: the path is empty\n"},
      {{"--noshow", "--p1", "empty", "--team-size", "-1"}, 1, "",
       "--team-size: -1 is not a whole number from 0 to 100\n"},
      {{"--noshow", "--p1", "empty", "--seed", "-1"}, 1, "", "--seed: -1 is not a whole number from 0 to 4294967295\n"},
      // A team the arena cannot set up: no abort, no endless growth.
      {{"--noshow", "--p1", "empty", "--team-size", "1000000000"}, 1, "", "--team-size: must be between 0 and 100"},
      {{"--noshow", "--p1", "empty", "--team-size", "9223372036854775808"}, 1, "",
       "--team-size: must be between 0 and 100"},
      {{"--noshow", "--p1", "empty", "--team-size", "101"}, 1, "", "--team-size: must be between 0 and 100"},
      // Names go into the game log, which must stay readable.
      {{"--noshow", "--p1", "empty", "--p1-name", "Bad\xff"}, 1, "", "--p1-name: not valid UTF-8"},
      {{"--noshow", "--p1", "empty", "--replay", path("old.log")}, 1, "",
       "--replay cannot be used with --noshow"},
      {{"--noshow", "--p1", "empty", "--log-file", path("same"), "--results-file", path("same")}, 1, "",
       "--log-file and --results-file name the same file"},
      {{"--noshow", "--p1", "empty", "--results-file", path("same"), "--p2-tl", path("../" + dir_.filename().string() + "/same")},
       1, "", "--results-file and --p2-tl name the same file"},
      {{"--noshow", "--p1", "empty", "--log-file", path("same"), "--p1-dump", path("same")}, 1, "",
       "--log-file and --p1-dump name the same file"},
      {{"--p1", "empty", "--replay", path("same"), "--log-file", path("same")}, 1, "",
       "--replay and --log-file name the same file"},
      // Devices may be shared.
      {{"--noshow", "--p1", "empty", "--duration", "3", "--log-file", "/dev/null", "--results-file", "/dev/null"}, 0,
       "", ""},
  };
  for (const Case& c : cases) {
    const auto outcome = rovanta(c.args);
    EXPECT_EQ(outcome.status, c.status) << c.args.front() << "\n" << outcome.err;
    EXPECT_NE(outcome.out.find(c.out), std::string::npos) << c.args.front() << "\n" << outcome.out;
    EXPECT_NE(outcome.err.find(c.err), std::string::npos) << c.args.front() << "\n" << outcome.err;
  }
  EXPECT_FALSE(fs::exists(path("same"))) << "refused before any file is made";
  EXPECT_FALSE(fs::exists(path("arena.obj")));
}

// A start that fails, wherever it fails, leaves the outputs as they were:
// files that were there keep every byte, and no file appears.
TEST_F(Program, StartThatFailsLeavesEveryOutputAsItWas) {
  test_support::PortHolder taken;
  ASSERT_TRUE(taken.holding());
  const std::string busy = std::to_string(taken.port());
  const std::string free = std::to_string(free_port());
  const std::string listen_error = "Failed to listen port " + busy + ": Address already in use (os error 98)\n";
  const fs::path outputs = dir_ / "outputs";
  const std::string unmakeable = (outputs / "missing" / "R").string();
  struct Case {
    std::string name;
    std::vector<std::string> players;
    std::set<std::string> existing;  // outputs that hold a file before the start
    std::string results;             // the results file's path
    std::string error;               // the end of standard error
  };
  const Case cases[] = {
      {"port taken", {"--p1", "tcp-" + busy + "-strict"}, {"D", "T", "L", "R"}, "R", listen_error},
      {"port taken, no file yet", {"--p1", "tcp-" + busy + "-strict"}, {}, "R", listen_error},
      {"second port taken", {"--p1", "tcp-" + free + "-strict", "--p2", "tcp-" + busy}, {"D", "L"}, "R", listen_error},
      {"results cannot be made", {"--p1", "tcp-" + free + "-strict"}, {"D", "L"}, unmakeable,
       "Failed to create results file: \"" + unmakeable + "\": No such file or directory (os error 2)\n"},
      {"results cannot be made, no file yet", {"--p1", "helper"}, {}, unmakeable,
       "Failed to create results file: \"" + unmakeable + "\": No such file or directory (os error 2)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(outputs);
    fs::create_directories(outputs);
    for (const std::string& name : c.existing) std::ofstream(outputs / name) << "before " << name << "\n";
    std::vector<std::string> args = {"--noshow", "--duration", "5"};
    args.insert(args.end(), c.players.begin(), c.players.end());
    for (const auto& [option, name] : {std::pair{"--p1-dump", "D"}, {"--p1-tl", "T"}, {"--log-file", "L"}}) {
      args.insert(args.end(), {option, (outputs / name).string()});
    }
    const std::string results = c.results.starts_with("/") ? c.results : (outputs / c.results).string();
    args.insert(args.end(), {"--results-file", results});
    const Outcome outcome = rovanta(args);
    EXPECT_EQ(outcome.status, 101) << outcome.err;
    EXPECT_TRUE(outcome.err.ends_with(c.error)) << outcome.err;
    EXPECT_EQ(outcome.out.find("Waiting for client"), std::string::npos) << outcome.out;
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(outputs)) found.insert(entry.path().filename().string());
    EXPECT_EQ(found, c.existing);
    for (const std::string& name : c.existing) {
      EXPECT_EQ(read_file(outputs / name), "before " + name + "\n") << name;
    }
  }
}

// The environment for a windowed start that needs no display: SDL's own
// variable chooses its off-screen driver, so a failure of the start is the
// same with a display and without one.
std::vector<std::string> off_screen_environment() {
  std::vector<std::string> env;
  for (std::string& entry : test_support::program_environment()) {
    if (!entry.starts_with("DISPLAY=") && !entry.starts_with("SDL_VIDEODRIVER=")) env.push_back(std::move(entry));
  }
  env.push_back("SDL_VIDEODRIVER=offscreen");
  return env;
}

// A replay plays no match: no player is made, so no port is bound and no
// strategy is waited for, whatever the players named.
TEST_F(Program, ReplayMakesNoPlayer) {
  test_support::PortHolder taken;
  ASSERT_TRUE(taken.holding());
  const std::string missing = path("missing.log");
  const std::vector<std::string> players[] = {
      {},
      {"--p1", "tcp-" + std::to_string(taken.port())},
      {"--p1", "keyboard", "--p2", "tcp-" + std::to_string(free_port()) + "-strict"},
  };
  for (const auto& named : players) {
    std::vector<std::string> args = {"--replay", missing};
    args.insert(args.end(), named.begin(), named.end());
    const Outcome outcome = rovanta(args, off_screen_environment());
    EXPECT_EQ(outcome.status, 101) << outcome.err;
    EXPECT_TRUE(
        outcome.err.ends_with("Failed to open file: \"" + missing + "\": No such file or directory (os error 2)\n"))
        << outcome.err;
    EXPECT_EQ(outcome.out.find("Waiting for client"), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.out.find("Failed to listen port"), std::string::npos) << outcome.out;
  }
}

// Runs the program with a limit on the size of every file it writes, in bytes
// (a shell's ulimit counts 512-byte blocks). Its output comes through pipes,
// which the limit does not cut, and a write past the limit fails with "File
// too large" instead of ending the program by signal.
Outcome run_with_file_size_limit(std::vector<std::string> args, rlim_t bytes) {
  args.insert(args.begin(), ROVANTA_BINARY);
  std::vector<std::string> env = test_support::program_environment();
  const auto pointers = [](std::vector<std::string>& strings) {
    std::vector<char*> list;
    for (auto& text : strings) list.push_back(text.data());
    list.push_back(nullptr);
    return list;
  };
  std::vector<char*> argv = pointers(args);
  std::vector<char*> envp = pointers(env);
  int out[2], err[2];
  Outcome outcome;
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return outcome;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, SIG_IGN);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  std::string* texts[] = {&outcome.out, &outcome.err};
  pollfd fds[] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  const auto open_pipes = [&] { return (fds[0].fd >= 0 ? 1 : 0) + (fds[1].fd >= 0 ? 1 : 0); };
  const bool drained = prelude_testing::wait_until(
      prelude_testing::generous,
      [&] {
        ::poll(fds, 2, 10);
        for (int i = 0; i < 2; ++i) {
          if (fds[i].fd < 0 || fds[i].revents == 0) continue;
          char buffer[4096];
          const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
          if (got > 0) {
            texts[i]->append(buffer, static_cast<std::size_t>(got));
          } else if (got == 0 || errno != EINTR) {
            ::close(fds[i].fd);
            fds[i].fd = -1;
          }
        }
        return open_pipes() == 0;
      },
      "the program to close its output", [&] { return outcome.out + outcome.err; }, std::chrono::milliseconds(0));
  if (!drained) ::kill(pid, SIGKILL);
  for (pollfd& fd : fds) {
    if (fd.fd >= 0) ::close(fd.fd);
  }
  int raw = 0;
  ::waitpid(pid, &raw, 0);
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  return outcome;
}

// Results that cannot be written whole (the disk is full, or a size limit)
// leave the previous results, and nothing beside them.
TEST_F(Program, ResultsThatCannotBeWrittenLeaveNothingBeside) {
  for (const bool existing : {true, false}) {
    SCOPED_TRACE(existing ? "results there before" : "no results before");
    const fs::path outputs = dir_ / "outputs";
    fs::remove_all(outputs);
    fs::create_directories(outputs);
    if (existing) std::ofstream(outputs / "R") << "old\n";
    const Outcome outcome = run_with_file_size_limit(
        {"--noshow", "--p1", "empty", "--p2", "empty", "--duration", "0", "--results-file", (outputs / "R").string()},
        8);
    EXPECT_EQ(outcome.status, 101) << outcome.err;
    EXPECT_TRUE(outcome.err.ends_with("Failed to write results: \"" + (outputs / "R").string() +
                                      "\": File too large (os error 27)\n"))
        << outcome.err;
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(outputs)) found.insert(entry.path().filename().string());
    EXPECT_EQ(found, existing ? std::set<std::string>{"R"} : std::set<std::string>{});
    if (existing) {
      EXPECT_EQ(read_file(outputs / "R"), "old\n");
    }
  }
}

// A game log cut short by a full disk or a file-size limit ends at its last
// whole line, and the program says why with status 101.
TEST_F(Program, LogThatCannotBeWrittenEndsAtItsLastWholeLineAndFailsTheRun) {
  struct Case {
    std::string limit;  // a file-size limit in 512-byte blocks, or "" for none
    std::string log;
    std::string error;
  };
  const Case cases[] = {
      {"1000", path("game.log"), "Failed to write to log file: File too large (os error 27)\n"},
      {"", "/dev/full", "Failed to write to log file: No space left on device (os error 28)\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--noshow", "--p1", "helper", "--p2", "go_to_ball", "--seed", "3",
                                     "--duration", "2000", "--log-file", c.log, "--results-file", path("results.txt")};
    if (!c.limit.empty()) {
      args.insert(args.begin(), {"/bin/sh", "-c", "ulimit -f " + c.limit + " && exec \"$0\" \"$@\"", ROVANTA_BINARY});
    } else {
      args.insert(args.begin(), ROVANTA_BINARY);
    }
    const Outcome outcome = Child(args, dir_ / "out", dir_ / "err").wait();
    EXPECT_EQ(outcome.status, 101) << c.log << "\n" << outcome.err;
    EXPECT_TRUE(outcome.err.ends_with(c.error)) << outcome.err;
    EXPECT_EQ(read_file(path("results.txt")), "") << "no results for a match that failed";
    if (c.log == path("game.log")) {
      const std::string text = read_file(c.log);
      ASSERT_FALSE(text.empty());
      EXPECT_LE(text.size(), 1000u * 512u);
      EXPECT_GT(text.size(), 1000u * 512u - 4096u) << "every whole line that fits is kept";
      EXPECT_EQ(text.back(), '\n');
      const auto lines = read_lines(c.log);
      for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_TRUE(json::from_string<rovanta_model::render_view::Game>(lines[i]).has_value()) << "line " << i + 1;
      }
    }
  }
}

// A dump or time-used file that cannot be written fails the run, instead of
// ending silently mid-line with status 0, and the message names the file as
// start-up names it (a relative one with where it leads); the game log still
// holds every view played until then, whole.
TEST_F(Program, DumpOrTimeUsedThatCannotBeWrittenFailsTheRunNamingTheFile) {
  std::string up_to_root;
  for (const auto& part : fs::canonical(ROVANTA_BINARY).parent_path().relative_path()) {
    if (!part.empty()) up_to_root += "../";
  }
  const std::string full = up_to_root + "dev/full";
  struct Case {
    std::string option;
    std::string path;
    std::string error;
  };
  const Case cases[] = {
      {"--p1-dump", "/dev/full",
       "Failed to write dump file of player 1: \"/dev/full\": No space left on device (os error 28)\n"},
      {"--p1-tl", full,
       "Failed to write time used: \"" + full + "\" (/dev/full): No space left on device (os error 28)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    const std::uint16_t port = free_port();
    Child program = start_rovanta({"--noshow", "--p1", "tcp-" + std::to_string(port) + "-strict", "--p2", "helper",
                                   "--duration", "40", c.option, c.path, "--log-file", path("game.log")});
    Child client = start_client(port, "play");
    const Outcome outcome = program.wait();
    client.wait();
    EXPECT_EQ(outcome.status, 101) << outcome.err;
    EXPECT_TRUE(outcome.err.ends_with(c.error)) << outcome.err;
    const auto lines = read_lines(path("game.log"));
    ASSERT_GE(lines.size(), 2u) << "the rules and at least the view the dump failed on";
    check_log(lines.size() - 2);
    EXPECT_EQ(read_file(path("game.log")).back(), '\n');
  }
}

// Results that cannot be written end the run after the whole match: the game
// log holds all of it, whole, though the failure ends the process at once.
TEST_F(Program, ResultsThatCannotBeWrittenComeAfterTheWholeLog) {
  const Outcome outcome = rovanta({"--noshow", "--p1", "helper", "--p2", "helper", "--duration", "1000",
                                   "--results-file", "/dev/full", "--log-file", path("game.log")});
  EXPECT_EQ(outcome.status, 101) << outcome.err;
  EXPECT_TRUE(outcome.err.starts_with("Failed to write results")) << outcome.err;
  // A goal's pause still running at tick 1000 is played out first.
  const auto lines = read_lines(path("game.log"));
  ASSERT_GE(lines.size(), 1002u) << "every tick of the match";
  check_log(lines.size() - 2);
  EXPECT_EQ(read_file(path("game.log")).back(), '\n');
}

// A reader of standard output that leaves early (`| grep -m1 ...`) must not end
// the match: later log lines are dropped and the match plays to its end.
TEST_F(Program, ClosedStandardOutputNeverEndsTheMatch) {
  int pipe_ends[2];
  ASSERT_EQ(::pipe2(pipe_ends, O_CLOEXEC), 0);
  const std::uint16_t port = free_port();
  // Standard output is the pipe (descriptor 3 in the shell).
  test_support::Child program(
      {"/bin/sh", "-c", "exec \"$0\" \"$@\" >&3 3>&-", ROVANTA_BINARY, "--noshow", "--p1",
       "tcp-" + std::to_string(port), "--p2", "helper", "--duration", "40", "--log-file", path("game.log"),
       "--results-file", path("results.txt")},
      test_support::program_environment(), dir_ / "rovanta.out", dir_ / "rovanta.err", pipe_ends[1]);
  ::close(pipe_ends[1]);
  std::string seen;
  char buffer[4096];
  while (seen.find("Waiting for client on port") == std::string::npos) {
    const ssize_t got = ::read(pipe_ends[0], buffer, sizeof buffer);
    if (got <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(got));
  }
  ASSERT_NE(seen.find("Waiting for client on port"), std::string::npos) << seen;
  ::close(pipe_ends[0]);  // the reader is gone before the strategy connects
  Child client = start_client(port, "play");
  const int status = program.wait(4 * prelude_testing::generous);
  EXPECT_EQ(client.wait().status, 0);
  EXPECT_EQ(status, 0) << read_file(dir_ / "rovanta.err");
  EXPECT_EQ(read_file(dir_ / "rovanta.err"), "");
  check_log(40);
  EXPECT_EQ(read_lines(path("results.txt")).size(), 3u) << read_file(path("results.txt"));
}

// A game log whose reader stopped reading (a pipe that is never read) cannot
// hold a stop: SIGTERM ends the run within the stop's short drain time with
// the status of the signal, and says how many lines the reader never got.
// Those and the whole lines in the pipe are every line of the match so far.
TEST_F(Program, StopEndsARunWhoseLogReaderStoppedReading) {
  const fs::path fifo = dir_ / "game.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // never read until the end
  ASSERT_GE(reader, 0);
  // One page: the log goes out many lines at a time, so once the pipe is full
  // the log's writer is inside a write that cannot end.
  const int capacity = ::fcntl(reader, F_SETPIPE_SZ, 4096);
  ASSERT_GT(capacity, 0);
  test_support::Child program({ROVANTA_BINARY, "--noshow", "--p1", "helper", "--p2", "helper", "--duration", "1000000",
                               "--log-file", fifo.string()},
                              test_support::program_environment(), dir_ / "rovanta.out", dir_ / "rovanta.err");
  int held = 0;
  ASSERT_TRUE(prelude_testing::wait_until(
      prelude_testing::generous, [&] { return ::ioctl(reader, FIONREAD, &held) == 0 && held >= capacity; },
      "the pipe to be full", [&] { return std::to_string(held) + " bytes in the pipe"; }));
  // The bound only ends a hang; it is no measure of the drain time.
  const int status = program.stop(std::chrono::seconds(30), SIGTERM);
  const std::string err = read_file(dir_ / "rovanta.err");
  EXPECT_EQ(status, 128 + SIGTERM) << err;
  std::smatch found;
  ASSERT_TRUE(std::regex_match(err, found,
                               std::regex("Match interrupted by SIGTERM at tick (\\d+)\n(\\d+) lines could not be "
                                          "written to the game log \"[^\"]+game\\.fifo\": its reader stopped reading\n")))
      << err;
  std::string in_pipe;
  char buffer[4096];
  for (ssize_t size; (size = ::read(reader, buffer, sizeof buffer)) > 0;) in_pipe.append(buffer, static_cast<std::size_t>(size));
  ::close(reader);
  const auto whole = static_cast<std::uint64_t>(std::count(in_pipe.begin(), in_pipe.end(), '\n'));
  EXPECT_GT(whole, 0u);
  EXPECT_EQ(whole + std::stoull(found[2]), std::stoull(found[1]) + 2) << "the rules and the views of ticks 0 to the last";
}

struct StopCase {
  int signal;
  std::string name;
  std::string phase;  // "connection": no strategy connects; "reply": it hangs at its 40th view
};

std::ostream& operator<<(std::ostream& out, const StopCase& c) { return out << c.name << " " << c.phase; }

class StopSignal : public Program, public ::testing::WithParamInterface<StopCase> {};

// SIGINT, SIGTERM or SIGHUP end a headless match at once, also while it waits
// for a strategy: every line so far is in the log and the dump, whole, the
// time-used file is written, the results stay as they were, one line on
// standard error says so, and the status is 128 + the signal's number.
TEST_P(StopSignal, EndsTheMatchAtOnceWithEveryLineWrittenWhole) {
  const StopCase& c = GetParam();
  const std::uint16_t port = free_port();
  const std::string previous_results = "1:2:ok\n2:0:ok\n7\n";
  std::ofstream(path("results.txt")) << previous_results;
  test_support::Child program({ROVANTA_BINARY, "--noshow", "--p1", "tcp-" + std::to_string(port) + "-strict", "--p2",
                               "helper", "--duration", "1000", "--log-file", path("game.log"), "--results-file",
                               path("results.txt"), "--p1-dump", path("p1.dump"), "--p1-tl", path("p1.tl")},
                              test_support::program_environment(), dir_ / "rovanta.out", dir_ / "rovanta.err");
  std::optional<Child> client;
  std::uint64_t tick = 0;
  if (c.phase == "connection") {
    ASSERT_TRUE(prelude_testing::wait_until(
        prelude_testing::generous,
        [&] { return read_file(dir_ / "rovanta.out").find("Waiting for client") != std::string::npos; },
        "the program to listen", [&] { return read_file(dir_ / "rovanta.out"); }));
  } else {
    client.emplace(std::vector<std::string>{STRATEGY_CLIENT, std::to_string(port), "hang-40"}, dir_ / "client.out",
                   dir_ / "client.err");
    tick = 39;
    ASSERT_TRUE(prelude_testing::wait_until(
        prelude_testing::generous,
        [&] { return read_file(dir_ / "client.out").find("hanging at view 40") != std::string::npos; },
        "the strategy to hang", [&] { return read_file(dir_ / "rovanta.out") + read_file(dir_ / "client.out"); }));
  }
  const int status = program.stop(prelude_testing::generous, c.signal);
  const std::string out = read_file(dir_ / "rovanta.out");
  const std::string err = read_file(dir_ / "rovanta.err");
  EXPECT_EQ(status, 128 + c.signal) << err;
  EXPECT_EQ(err, "Match interrupted by " + c.name + " at tick " + std::to_string(tick) + "\n");
  EXPECT_EQ(out.find("Player down"), std::string::npos) << out;
  check_log(tick);  // the rules and the views of ticks 0 to `tick`, the view the strategy hangs on last
  const std::string dump = read_file(path("p1.dump"));
  if (c.phase == "connection") {
    EXPECT_EQ(dump, "");
  } else {
    EXPECT_EQ(read_lines(path("p1.dump")).size(), tick + 2) << "the rules and every view sent";
    EXPECT_EQ(dump.back(), '\n');
    EXPECT_EQ(read_lines(path("p1.dump")).front(), read_lines(path("game.log")).front());
    EXPECT_EQ(client->wait().status, 0) << "the connection is closed";
  }
  EXPECT_TRUE(std::regex_match(read_file(path("p1.tl")), std::regex("\\d+\n"))) << read_file(path("p1.tl"));
  EXPECT_EQ(read_file(path("results.txt")), previous_results);
  for (const auto& entry : fs::directory_iterator(dir_)) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".results")) << "left beside: " << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal,
                         ::testing::Values(StopCase{SIGINT, "SIGINT", "connection"},
                                           StopCase{SIGTERM, "SIGTERM", "connection"},
                                           StopCase{SIGHUP, "SIGHUP", "connection"},
                                           StopCase{SIGINT, "SIGINT", "reply"},
                                           StopCase{SIGTERM, "SIGTERM", "reply"},
                                           StopCase{SIGHUP, "SIGHUP", "reply"}),
                         [](const auto& info) { return info.param.name + "_" + info.param.phase; });

}  // namespace

namespace {

// A run refuses an output that a running match writes, with nothing changed,
// while /dev/null stays shared by both runs.
TEST_F(Program, SecondRunOnAnOutputOfARunningMatchIsRefused) {
  const std::string previous_results = "1:2:ok\n2:0:ok\n7\n";
  std::ofstream(path("results.txt")) << previous_results;
  std::ofstream(path("game.log")) << "a log of an earlier run\n";
  const std::uint16_t port = free_port();
  test_support::Child first({ROVANTA_BINARY, "--noshow", "--p1", "tcp-" + std::to_string(port) + "-strict",
                             "--log-file", path("game.log"), "--results-file", path("results.txt"), "--p1-tl",
                             "/dev/null"},
                            test_support::program_environment(), dir_ / "first.out", dir_ / "first.err");
  // Its log is emptied once every output is open; the match then waits for
  // its strategy.
  ASSERT_TRUE(prelude_testing::wait_until(
      prelude_testing::generous, [&] { return read_file(path("game.log")).empty(); },
      "the first run to empty its log", [&] { return read_file(path("game.log")) + read_file(dir_ / "first.err"); }));
  struct Case {
    std::vector<std::string> outputs;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {{"--log-file", path("game.log")}, 101,
       "Failed to create log file: \"" + path("game.log") + "\": another run is writing it\n"},
      {{"--results-file", path("results.txt")}, 101,
       "Failed to create results file: \"" + path("results.txt") + "\": another run is writing it\n"},
      {{"--log-file", "/dev/null", "--p2-tl", "/dev/null"}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outputs.front());
    std::vector<std::string> args = {"--noshow", "--p1", "empty", "--p1-name", "second run", "--duration", "3",
                                     "--p1-dump", path("new.dump")};
    args.insert(args.end(), c.outputs.begin(), c.outputs.end());
    const Outcome second = rovanta(args);
    EXPECT_EQ(second.status, c.status) << second.err;
    EXPECT_TRUE(second.err.ends_with(c.err)) << second.err;
    EXPECT_EQ(fs::exists(path("new.dump")), c.status == 0) << "a refused start keeps no file it made";
    EXPECT_EQ(read_file(path("results.txt")), previous_results);
  }
  EXPECT_EQ(first.stop(prelude_testing::generous, SIGTERM), 128 + SIGTERM) << read_file(dir_ / "first.err");
  check_log(0);  // the first run's rules and its view of tick 0, and nothing else
  EXPECT_EQ(read_file(path("game.log")).find("second run"), std::string::npos);
  EXPECT_EQ(read_file(path("results.txt")), previous_results);
}

struct PipeCase {
  std::string option;  // the output that is a pipe
  std::string what;    // as messages name it
  bool reader_comes;   // otherwise the start is stopped while it waits
  std::size_t lines;   // what the reader gets
};

std::ostream& operator<<(std::ostream& out, const PipeCase& c) {
  return out << c.option << (c.reader_comes ? " read" : " stopped");
}

class OutputPipe : public Program, public ::testing::WithParamInterface<PipeCase> {};

// An output that is a pipe with no reader yet is waited for, and the program
// says so; a reader that comes lets the match go on, and a stop signal ends
// the start at once with the signal's status and every file as it was.
TEST_P(OutputPipe, IsWaitedForUntilItsReaderComesOrAStop) {
  const PipeCase& c = GetParam();
  const std::string pipe = path("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string previous_results = "1:2:ok\n2:0:ok\n7\n";
  std::ofstream(path("results.txt")) << previous_results;
  std::vector<std::string> args = {ROVANTA_BINARY, "--noshow", "--p1", "helper", "--duration", "3",
                                   "--p1-dump", path("p1.dump"), "--log-file", path("game.log"),
                                   "--results-file", path("results.txt")};
  *(std::find(args.begin(), args.end(), c.option) + 1) = pipe;
  test_support::Child program(args, test_support::program_environment(), dir_ / "rovanta.out", dir_ / "rovanta.err");
  const std::string waiting = "Waiting for a reader of the " + c.what + " \"" + pipe + "\"\n";
  ASSERT_TRUE(prelude_testing::wait_until(
      prelude_testing::generous, [&] { return read_file(dir_ / "rovanta.out").find(waiting) != std::string::npos; },
      "the program to wait for the pipe's reader", [&] { return read_file(dir_ / "rovanta.out"); }));
  if (!c.reader_comes) {
    EXPECT_EQ(program.stop(prelude_testing::generous, SIGTERM), 128 + SIGTERM);
    EXPECT_EQ(read_file(dir_ / "rovanta.err"), "Start interrupted by SIGTERM while waiting for a reader of the " +
                                                   c.what + " \"" + pipe + "\"\n");
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_)) found.insert(entry.path().filename().string());
    EXPECT_EQ(found, (std::set<std::string>{"pipe", "results.txt", "rovanta.out", "rovanta.err"}));
    EXPECT_EQ(read_file(path("results.txt")), previous_results);
    return;
  }
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  std::string got;
  const bool ended = prelude_testing::wait_until(
      prelude_testing::generous,
      [&] {
        char buffer[4096];
        const ssize_t n = ::read(reader, buffer, sizeof buffer);
        if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
        return n == 0 && !got.empty();  // its writer has written and closed it
      },
      "the program to write the pipe whole", [&] { return got; }, std::chrono::milliseconds(1));
  ::close(reader);
  EXPECT_TRUE(ended);
  EXPECT_EQ(program.wait(), 0) << read_file(dir_ / "rovanta.err");
  EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), static_cast<std::ptrdiff_t>(c.lines)) << got;
  const std::string out = read_file(dir_ / "rovanta.out");
  EXPECT_EQ(out.find(waiting), out.rfind(waiting)) << "said once: " << out;
}

INSTANTIATE_TEST_SUITE_P(Outputs, OutputPipe,
                         ::testing::Values(PipeCase{"--log-file", "log file", false, 0},
                                           PipeCase{"--results-file", "results file", false, 0},
                                           PipeCase{"--log-file", "log file", true, 5},
                                           PipeCase{"--results-file", "results file", true, 3}),
                         [](const auto& info) {
                           return info.param.option.substr(2, info.param.option.find('-', 2) - 2) +
                                  (info.param.reader_comes ? "_read" : "_stopped");
                         });

}  // namespace
