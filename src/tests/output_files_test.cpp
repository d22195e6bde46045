// The outputs of one start, opened together: a regular file that another run
// holds is refused without touching any file.
#include "rovanta/output_files.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A second start naming an output of a start that holds its files fails,
// naming the file, and leaves every file as it was: the held one, the ones
// it had already opened, and no new one. Devices stay shared.
TEST(OutputFiles, OutputThatAnotherStartHoldsIsRefusedAndNothingChanges) {
  const fs::path dir = fs::temp_directory_path() / ("rovanta_output_files_test_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string log = (dir / "game.log").string();
  const std::string results = (dir / "results.txt").string();
  std::ofstream(results) << "1:2:ok\n2:0:ok\n7\n";
  rovanta::Opt first_opt;
  first_opt.log_file = log;
  first_opt.results_file = results;
  first_opt.player_1_tl = "/dev/null";
  auto first = rovanta::open_output_files(first_opt);
  ASSERT_TRUE(first.has_value()) << first.error().message;
  ASSERT_TRUE(first->log_file->write_all("first run\n").has_value());

  struct Case {
    std::string option;
    std::string error;  // empty when the second start opens
  };
  const Case cases[] = {
      {"--log-file", "Failed to create log file: \"" + log + "\": another run is writing it"},
      {"--results-file", "Failed to create results file: \"" + results + "\": another run is writing it"},
      {"--p2-dump", "Failed to create dump file: \"" + results + "\": another run is writing it"},
      {"--p1-tl", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    rovanta::Opt second_opt;
    second_opt.player_1_dump = (dir / "new.dump").string();  // opened before the one refused
    if (c.option == "--log-file") second_opt.log_file = log;
    if (c.option == "--results-file") second_opt.results_file = results;
    if (c.option == "--p2-dump") second_opt.player_2_dump = results;
    if (c.option == "--p1-tl") second_opt.player_1_tl = "/dev/null";
    auto second = rovanta::open_output_files(second_opt);
    if (c.error.empty()) {
      EXPECT_TRUE(second.has_value()) << second.error().message;
      continue;
    }
    ASSERT_FALSE(second.has_value());
    EXPECT_EQ(second.error().message, c.error);
    EXPECT_EQ(second.error().interrupted_by, 0);
    EXPECT_EQ(read(log), "first run\n");
    EXPECT_EQ(read(results), "1:2:ok\n2:0:ok\n7\n");
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) found.insert(entry.path().filename().string());
    EXPECT_EQ(found, (std::set<std::string>{"game.log", "results.txt"}));
  }
  fs::remove_all(dir);
}

}  // namespace
