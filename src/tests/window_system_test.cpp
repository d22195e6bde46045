// The windowed program and the display it is shown on: no display at all, an
// off-screen driver chosen on purpose, and a display that goes away while the
// window is being made. The last needs an X display to stand in front of
// (xvfb-run); the others need none.

#include "support/processes.hpp"
#include "support/x_display.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using prelude_testing::generous;
using prelude_testing::wait_until;
using test_support::Child;
using test_support::read_file;

// This process's environment for the program, with `replaced` set (an empty
// value removes the variable) and no video driver chosen.
std::vector<std::string> environment_with(const std::map<std::string, std::string>& replaced) {
  std::vector<std::string> env;
  for (const std::string& entry : test_support::program_environment()) {
    const std::string name = entry.substr(0, entry.find('='));
    if (!replaced.contains(name) && name != "SDL_VIDEODRIVER") env.push_back(entry);
  }
  for (const auto& [name, value] : replaced) {
    if (!value.empty()) env.push_back(name + "=" + value);
  }
  return env;
}

class WindowSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("rovanta-window-system-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
  }

  Child start(std::vector<std::string> args, std::vector<std::string> env) {
    args.insert(args.begin(), ROVANTA_BINARY);
    return Child(std::move(args), std::move(env), dir_ / "out.txt", dir_ / "err.txt");
  }
  std::string out() const { return read_file(dir_ / "out.txt"); }
  std::string err() const { return read_file(dir_ / "err.txt"); }

  fs::path dir_;
};

// Without a display the window mode ends at once with status 101, naming the
// display and pointing to --noshow: no strategy is waited for, no file made.
TEST_F(WindowSystem, NoDisplayEndsAtOnceNamingItBeforeAnythingOfTheMatch) {
  const std::string unused = ":" + std::to_string(test_support::unused_display_number());
  struct Case {
    std::string display;  // empty: not set
    std::string message;
  };
  const Case cases[] = {
      {"", "Failed to open the display (DISPLAY is not set): "},
      {unused, "Failed to open the display \"" + unused + "\": "},
  };
  const std::string hint = "no window can be shown (run with --noshow to play without a window)\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    const fs::path log = dir_ / "game.log";
    // A port nobody listens on right now (the system's pick for port 0).
    const std::uint16_t port = test_support::PortHolder().port();
    Child program = start({"--p1", "tcp-" + std::to_string(port), "--p2", "helper",
                           "--log-file", log.string()},
                          environment_with({{"DISPLAY", c.display}}));
    // Far below the 60 s a strategy is waited for.
    EXPECT_EQ(program.wait(30s), 101) << err();
    EXPECT_NE(err().find(c.message + hint), std::string::npos) << err();
    EXPECT_EQ(out().find("Waiting for client"), std::string::npos) << out();
    EXPECT_FALSE(fs::exists(log));
  }
}

// An off-screen driver chosen through SDL's own variable still makes the
// window, display or not.
TEST_F(WindowSystem, OffScreenDriverChosenOnPurposeStillMakesTheWindow) {
  Child program = start({"--p1", "empty", "--p2", "empty"},
                        environment_with({{"DISPLAY", ""}, {"SDL_VIDEODRIVER", "offscreen"}}));
  // Logged once the window's GL context exists.
  ASSERT_TRUE(wait_until(generous, [&] { return out().find("GL version") != std::string::npos || !program.running(); },
                         "the window's GL context", [&] { return out() + err(); }));
  EXPECT_EQ(program.stop(), 0) << err();
  EXPECT_EQ(err(), "");
}

// Major opcodes of X requests: the core's CreateWindow, and the first one an
// extension (such as GLX) can have.
constexpr std::uint8_t create_window = 1;
constexpr std::uint8_t first_extension = 128;

// The display goes away while the window is being made (a display of the
// test's own ends every connection at a request of the window's making):
// status 101 and the reason, never the X library's own exit with status 1,
// which is the command line's, nor a crash in the GL driver.
TEST_F(WindowSystem, DisplayLostWhileTheWindowIsMadeEndsWith101AndTheReason) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  struct Case {
    std::string moment;
    test_support::CuttingDisplay::CutAt cut_at;
  };
  using test_support::XRequest;
  const auto sent = [](const std::vector<XRequest>& earlier, std::uint8_t opcode) {
    return std::ranges::any_of(earlier, [&](const XRequest& r) { return r.opcode == opcode; });
  };
  const auto shm_queries = [](const std::vector<XRequest>& earlier) {
    return std::ranges::count_if(earlier, [](const XRequest& r) { return r.extension == "MIT-SHM"; });
  };
  const Case cases[] = {
      // The start-up check's connection is the first: the window system
      // finds no display, and says only that it is not available.
      {"the window system's first connection",
       [set_ups = 0](const XRequest& r, const auto&) mutable {
         return r.opcode == XRequest::set_up && ++set_ups == 2;
       }},
      {"the window's creation request", [](const XRequest& r, const auto&) { return r.opcode == create_window; }},
      {"the GL driver's first request once the window is created",
       [&](const XRequest& r, const std::vector<XRequest>& earlier) {
         return r.opcode >= first_extension && sent(earlier, create_window);
       }},
      // Over xcb, without the X library: no X handler hears of the loss, and
      // the driver reads the reply that never came.
      {"the GL driver's query of MIT-SHM as it sets up its screen",
       [&](const XRequest& r, const std::vector<XRequest>& earlier) {
         return r.extension == "MIT-SHM" && shm_queries(earlier) == 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    test_support::CuttingDisplay display(c.cut_at);
    if (!display.ready()) GTEST_SKIP() << "no local X display to stand in front of";
    std::map<std::string, std::string> env{{"DISPLAY", display.name()}};
    if (auto authority = test_support::authority_for(display.server_number(), display.number(), dir_ / "authority")) {
      env["XAUTHORITY"] = authority->string();
    }
    Child program = start({"--p1", "empty", "--p2", "empty", "--no-countdown"}, environment_with(env));
    ASSERT_TRUE(display.serve_until(generous, [&] { return !program.running(); }))
        << "the program still runs; cut: " << display.cut() << "\n"
        << err();
    EXPECT_TRUE(display.cut());
    EXPECT_EQ(program.wait(), 101) << err();
    EXPECT_NE(err().find("Failed to create window: the connection to the window system was lost\n"),
              std::string::npos)
        << err();
  }
}

}  // namespace
