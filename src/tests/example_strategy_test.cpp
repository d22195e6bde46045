// The example strategy of examples/, played by the real program headless: it
// must connect, keep up for the whole match, move its robots and score against
// a player that never moves, from either side of the field.
#include "json/json.hpp"
#include "model/render_view.hpp"

#include "support/processes.hpp"
#include "support/processes.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using rovanta_model::render_view::Game;
using test_support::read_file;
using test_support::Child;

class ExampleStrategy : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("rovanta-example-strategy-" + std::to_string(GetParam()) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  fs::path dir_;
};

// Whether some robot of the player stands elsewhere at the end than at the start.
bool moved(const std::vector<Game>& views, std::uint64_t player) {
  for (const auto& end : views.back().robots) {
    for (const auto& start : views.front().robots) {
      if (end.player_index == player && start.id == end.id && !(start.position == end.position)) return true;
    }
  }
  return false;
}

std::vector<Game> read_views(const fs::path& log) {
  std::vector<Game> views;
  std::istringstream lines(read_file(log));
  std::string line;
  std::getline(lines, line);  // the rules
  while (std::getline(lines, line)) {
    auto view = json::from_string<Game>(line);
    EXPECT_TRUE(view.has_value()) << line.substr(0, 200);
    if (view) views.push_back(std::move(*view));
  }
  return views;
}

TEST_P(ExampleStrategy, PlaysAWholeMatchMovesItsRobotsAndScoresAgainstEmpty) {
  // As player 2 the example sees the field mirrored, which it must not need to know.
  const std::uint64_t example_index = static_cast<std::uint64_t>(GetParam());
  const std::uint16_t port = test_support::PortHolder().port();  // free: the system's pick, released
  const std::string tcp = "tcp-" + std::to_string(port);
  const fs::path log = dir_ / "game.log";
  const fs::path results = dir_ / "results.txt";
  Child program({ROVANTA_BINARY, "--noshow", "--p1", example_index == 0 ? tcp : "empty", "--p2",
                 example_index == 1 ? tcp : "empty", "--seed", "2024", "--duration", "3600", "--log-file",
                 log.string(), "--results-file", results.string()},
              test_support::program_environment(), dir_ / "rovanta.out", dir_ / "rovanta.err");
  // Started after the program, as a user would; it retries until the port listens.
  Child example({PYTHON3, EXAMPLE_STRATEGY, std::to_string(port)},
              test_support::program_environment(), dir_ / "example.out", dir_ / "example.err");

  const int status = program.wait(std::chrono::seconds(600));
  const std::string out = read_file(dir_ / "rovanta.out");
  ASSERT_EQ(status, 0) << out << read_file(dir_ / "rovanta.err");
  EXPECT_EQ(example.wait(std::chrono::seconds(60)), 0) << read_file(dir_ / "example.err");
  EXPECT_EQ(out.find("Player down"), std::string::npos) << out;
  EXPECT_EQ(out.find("WARN"), std::string::npos) << out;

  // place:score:verdict of each player, then the seed.
  std::smatch match;
  const std::string text = read_file(results);
  ASSERT_TRUE(std::regex_match(text, match, std::regex("(\\d):(\\d+):(\\w+)\n(\\d):(\\d+):(\\w+)\n2024\n"))) << text;
  const std::size_t first = 1 + 3 * example_index;
  EXPECT_EQ(match[first + 2].str(), "ok") << text;
  EXPECT_GE(std::stoi(match[first + 1].str()), 1) << "the example scored no goal against empty:\n" << text;

  const std::vector<Game> views = read_views(log);
  ASSERT_EQ(views.size(), 3601u);
  EXPECT_TRUE(moved(views, example_index));
}

INSTANTIATE_TEST_SUITE_P(AsPlayer, ExampleStrategy, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "One" : "Two"; });

}  // namespace
