// The program with a real window, from its command line: a live match and the
// replay of its log, each running for a while and then asked to close the way
// a desktop does (SIGTERM becomes the window's quit request). Needs an X
// display (xvfb-run); skipped without one.

#include "support/processes.hpp"
#include "support/program.hpp"
#include "support/whole_log.hpp"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test_support::read_file;

using prelude_testing::generous;
using prelude_testing::wait_until;

using test_support::Program;

using test_support::size_of;

using test_support::PortHolder;

using test_support::check_whole_log;

class Windowed : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
    dir_ = fs::temp_directory_path() /
           ("rovanta-windowed-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

TEST_F(Windowed, LiveMatchThenItsReplayEachRunAndCloseCleanly) {
  // The live match, closed long before its end.
  {
    fs::create_directories(dir_ / "live");
    Program live({"--p1", "helper", "--p2", "go_to_ball", "--log-file", path("game.log"), "--results-file",
                  path("results.txt"), "--p2-tl", path("p2.tl"), "--no-countdown"},
                 dir_ / "live");
    // Plays until the log holds a few dozen views.
    const auto log_lines = [&] {
      const std::string text = read_file(dir_ / "game.log");
      return std::count(text.begin(), text.end(), '\n');
    };
    ASSERT_TRUE(wait_until(
        generous, [&] { return log_lines() > 40 || !live.running(); }, "the live match to log 40 views",
        [&] { return std::to_string(log_lines()) + " lines, " + live.state(); }, 50ms));
    ASSERT_TRUE(live.running()) << live.state();
    // How long the close takes is the machine's speed (a frame of software
    // GL on a loaded machine takes seconds); that it does not wait for a
    // strategy's call is the game application's own test.
    EXPECT_EQ(live.close(), 0) << live.err();
    EXPECT_EQ(live.err(), "");
  }
  const std::size_t views = check_whole_log(dir_ / "game.log");
  EXPECT_GT(views, 30u);  // it played on at viewing speed
  EXPECT_EQ(read_file(dir_ / "results.txt"), "");
  EXPECT_EQ(read_file(dir_ / "p2.tl"), "");

  // Its replay, while another program holds the first player's port: a replay
  // makes no player.
  PortHolder other;
  fs::create_directories(dir_ / "replay");
  // Output files are refused with a replay (see replay_start_test.cpp); the
  // arena export is not one of them, and it shows when the replay application
  // is built after the loading screen (it has then released the players). A
  // window closed before that writes nothing, so the close waits for it.
  const fs::path arena = dir_ / "replay.obj";
  Program replay({"--replay", path("game.log"), "--p1", "tcp-" + std::to_string(other.port()) + "-strict",
                  "--export-arena", arena.string()},
                 dir_ / "replay");
  ASSERT_TRUE(wait_until(
      generous, [&] { return size_of(arena) > 0 || !replay.running(); },
      "the replay application to be built (the arena exported)",
      [&] { return std::to_string(size_of(arena)) + " bytes exported, " + replay.state(); }, 50ms));
  ASSERT_TRUE(replay.running()) << replay.state();
  EXPECT_EQ(replay.close(), 0) << replay.err();
  EXPECT_EQ(replay.err(), "");
  for (const char* line : {"Failed to listen port", "Waiting for client"}) {
    EXPECT_EQ(replay.out().find(line), std::string::npos) << "a replay binds no port\n" << replay.out();
  }
  EXPECT_EQ(check_whole_log(dir_ / "game.log"), views);  // the replay only reads
}

// The default arena, as the program exports it from a live match and from a
// replay (there once the replay's first view has been read), read back by an
// independent OBJ reader: every vertex and triangle, with normals and texture
// coordinates.
TEST_F(Windowed, ExportedArenaOfALiveMatchAndOfAReplayReadsBackWhole) {
  {
    Program headless({"--noshow", "--p1", "empty", "--p2", "empty", "--duration", "30", "--log-file", path("game.log")},
                     dir_);
    EXPECT_EQ(headless.wait(), 0) << headless.err();
  }
  struct Case {
    std::string name;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {"live", {"--p1", "empty", "--p2", "empty"}},
      {"replay", {"--replay", path("game.log"), "--p1", "empty"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir_ / (c.name + ".obj");
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--export-arena", file.string()});
    Program program(args, dir_);
    // The arena is exported while the viewer is built, in one frame of the
    // window's thread, so a close asked for once the file has begun is
    // handled only after the whole file is written.
    ASSERT_TRUE(wait_until(
        generous, [&] { return size_of(file) > 0 || !program.running(); }, "the export to begin",
        [&] { return program.state(); }, 50ms));
    ASSERT_TRUE(program.running()) << program.state();
    EXPECT_EQ(program.close(), 0) << program.err();
    EXPECT_EQ(program.err(), "");

    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(file.string(), 0);
    ASSERT_NE(scene, nullptr) << importer.GetErrorString();
    unsigned vertices = 0, faces = 0, triangles = 0;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
      const aiMesh& mesh = *scene->mMeshes[m];
      vertices += mesh.mNumVertices;
      faces += mesh.mNumFaces;
      for (unsigned f = 0; f < mesh.mNumFaces; ++f) triangles += mesh.mFaces[f].mNumIndices == 3;
      EXPECT_TRUE(mesh.HasNormals());
      EXPECT_TRUE(mesh.HasTextureCoords(0));
    }
    EXPECT_EQ(vertices, 5892u);
    EXPECT_EQ(faces, 1964u);
    EXPECT_EQ(triangles, 1964u);
  }
}

TEST_F(Windowed, ReplayOfAMissingLogEndsWithItsMessage) {
  Program replay({"--replay", path("absent.log"), "--p1", "empty"}, dir_);
  EXPECT_EQ(replay.wait(), 101);
  EXPECT_TRUE(replay.err().starts_with("Failed to open file: ")) << replay.err();
}

}  // namespace
