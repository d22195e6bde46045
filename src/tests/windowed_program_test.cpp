// The program with a real window, from its command line: a live match and the
// replay of its log, each running for a while and then asked to close the way
// a desktop does (SIGTERM becomes the window's quit request). Needs an X
// display (xvfb-run); skipped without one.
#include "json/json.hpp"
#include "model/client_view.hpp"
#include "model/render_view.hpp"

#include "support/processes.hpp"

#include <arpa/inet.h>
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Ended {
  int status = -1;
  std::chrono::steady_clock::duration after_signal{};
};

class Program {
 public:
  Program(std::vector<std::string> args, const fs::path& dir) : out_(dir / "out.txt"), err_(dir / "err.txt") {
    args.insert(args.begin(), ROVANTA_BINARY);
    pid_ = test_support::spawn(std::move(args), test_support::program_environment(), out_, err_);
    EXPECT_GT(pid_, 0);
  }

  bool running() {
    if (raw_) return false;
    int raw = 0;
    if (::waitpid(pid_, &raw, WNOHANG) == 0) return true;
    raw_ = raw;
    return false;
  }

  // Asks the window to close; waits (bounded against a hang) for the end.
  Ended close() {
    const auto sent = std::chrono::steady_clock::now();
    if (running()) ::kill(pid_, SIGTERM);
    while (running()) {
      if (std::chrono::steady_clock::now() - sent > 20s) {
        ::kill(pid_, SIGKILL);
        int raw = 0;
        ::waitpid(pid_, &raw, 0);
        raw_ = raw;
        break;
      }
      std::this_thread::sleep_for(10ms);
    }
    return Ended{WIFEXITED(*raw_) ? WEXITSTATUS(*raw_) : 128 + WTERMSIG(*raw_), std::chrono::steady_clock::now() - sent};
  }

  // Waits (bounded) for a program that ends by itself, such as a headless match.
  Ended close_when_done() {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (running() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    return close();
  }

  std::string out() const { return read_file(out_); }
  std::string err() const { return read_file(err_); }

 private:
  pid_t pid_ = -1;
  std::optional<int> raw_;
  fs::path out_, err_;
};

// Waits until the program has written FILE and the file stops growing (the
// export is written part by part, not in one go) or the program ends.
void wait_for_file(Program& program, const fs::path& file) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  std::uintmax_t last = 0;
  while (program.running() && std::chrono::steady_clock::now() < deadline) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (!error && size > 0 && size == last) return;
    last = error ? 0 : size;
    std::this_thread::sleep_for(200ms);
  }
}

using test_support::PortHolder;

// A log cut by a close: the rules, then views of consecutive ticks from 0, each on a whole line.
std::size_t check_whole_log(const fs::path& path) {
  const std::string text = read_file(path);
  EXPECT_FALSE(text.empty());
  if (text.empty()) return 0;
  EXPECT_EQ(text.back(), '\n');
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  EXPECT_TRUE(json::from_string<rovanta_model::client_view::Rules>(line).has_value()) << line;
  std::size_t views = 0;
  while (std::getline(in, line)) {
    auto view = json::from_string<rovanta_model::render_view::Game>(line);
    EXPECT_TRUE(view.has_value()) << "line " << views + 2;
    if (!view) break;
    EXPECT_EQ(view->current_tick, views);
    ++views;
  }
  return views;
}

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
    // Plays until the log holds a few dozen views: loading and the countdown
    // take a while longer on a loaded machine, so no fixed wait.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (live.running() && std::chrono::steady_clock::now() < deadline) {
      const std::string text = read_file(dir_ / "game.log");
      if (std::count(text.begin(), text.end(), '\n') > 40) break;
      std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(live.running()) << live.err();
    const Ended ended = live.close();
    EXPECT_EQ(ended.status, 0) << live.err();
    EXPECT_LT(ended.after_signal, 5s);
    EXPECT_EQ(live.err(), "");
  }
  const std::size_t views = check_whole_log(dir_ / "game.log");
  EXPECT_GT(views, 30u);  // it played on at viewing speed
  EXPECT_EQ(read_file(dir_ / "results.txt"), "");
  EXPECT_EQ(read_file(dir_ / "p2.tl"), "");

  // Its replay, while another program holds the first player's port.
  PortHolder other;
  fs::create_directories(dir_ / "replay");
  // Output files are refused with a replay (see replay_start_test.cpp).
  Program replay({"--replay", path("game.log"), "--p1", "tcp-" + std::to_string(other.port()) + "-strict"},
                 dir_ / "replay");
  std::this_thread::sleep_for(3s);
  ASSERT_TRUE(replay.running()) << replay.err();
  const Ended ended = replay.close();
  EXPECT_EQ(ended.status, 0) << replay.err();
  EXPECT_EQ(replay.err(), "");
  EXPECT_NE(replay.out().find("WARN - Failed to listen port: "), std::string::npos) << replay.out();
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
    EXPECT_EQ(headless.close_when_done().status, 0) << headless.err();
  }
  struct Case {
    std::string name;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {"live", {"--p1", "empty", "--p2", "empty"}},
      {"replay", {"--replay", path("game.log")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir_ / (c.name + ".obj");
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--export-arena", file.string()});
    Program program(args, dir_);
    wait_for_file(program, file);
    ASSERT_TRUE(program.running()) << program.err();
    const Ended ended = program.close();
    EXPECT_EQ(ended.status, 0) << program.err();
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
  for (int i = 0; i < 2000 && replay.running(); ++i) std::this_thread::sleep_for(5ms);
  const Ended ended = replay.close();
  EXPECT_EQ(ended.status, 101);
  EXPECT_TRUE(replay.err().starts_with("Failed to open file: ")) << replay.err();
}

}  // namespace
