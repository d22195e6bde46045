// A replay in the window whose log gets another match's log written over it
// in place (same file, never shorter): the program ends with status 101
// naming the file, instead of showing the other match's views as this one's.
// Needs an X display (xvfb-run); skipped without one.
#include "support/processes.hpp"
#include "support/program.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

using prelude_testing::generous;
using prelude_testing::wait_until;
using test_support::Program;

// How far `pid` has read the file open as `path` (its descriptor's position),
// if it has it open.
std::optional<std::uintmax_t> read_position(pid_t pid, const fs::path& path) {
  const fs::path proc = "/proc/" + std::to_string(pid);
  std::error_code error;
  for (const auto& fd : fs::directory_iterator(proc / "fd", error)) {
    std::error_code link_error;
    if (fs::read_symlink(fd.path(), link_error) != path || link_error) continue;
    std::ifstream info(proc / "fdinfo" / fd.path().filename());
    for (std::string key; info >> key;) {
      std::uintmax_t position = 0;
      if (key == "pos:" && info >> position) return position;
    }
  }
  return std::nullopt;
}

TEST(ReplayRewrite, AnotherLogWrittenOverTheFollowedOneEndsTheReplay) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  const fs::path dir = fs::temp_directory_path() / ("rovanta-replay-rewrite-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path game = dir / "game.log";
  const fs::path other = dir / "other.log";
  // The other match is longer: written over the first, the file never shrinks.
  for (const auto& [log, seed, ticks] : {std::tuple{game, "1", "100"}, std::tuple{other, "2", "200"}}) {
    Program headless({"--noshow", "--p1", "helper", "--p2", "go_to_ball", "--duration", ticks, "--seed", seed,
                      "--log-file", log.string()},
                     dir);
    ASSERT_EQ(headless.wait(), 0) << headless.err();
  }
  const std::uintmax_t length = test_support::size_of(game);

  Program replay({"--replay", game.string()}, dir);
  ASSERT_TRUE(wait_until(
      generous, [&] { return read_position(replay.pid(), game) == length || !replay.running(); },
      "the replay to read the whole log", [&] { return replay.state(); }));
  ASSERT_TRUE(replay.running()) << replay.err();
  {
    std::fstream over(game, std::ios::in | std::ios::out | std::ios::binary);
    over << test_support::read_file(other);
  }
  ASSERT_TRUE(wait_until(generous, [&] { return !replay.running(); }, "the replay to end",
                         [&] { return replay.state(); }));
  EXPECT_EQ(replay.wait(), 101);
  EXPECT_NE(replay.err().find("Failed to read another line: \"" + game.string() +
                              "\" line 103: the file was replaced or rewritten while it was followed"),
            std::string::npos)
      << replay.err();
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
