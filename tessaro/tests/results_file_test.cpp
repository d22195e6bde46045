// The results file appears under its name only when the results are written:
// a run cut short leaves the previous results, and nothing beside them.
#include "tessaro/results_file.hpp"

#include "test_support.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

std::size_t files_in(const fs::path& dir) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++count;
  return count;
}

TEST(ResultsFile, PreviousResultsSurviveARunThatEndsBeforeItsResults) {
  test_support::ScratchDir dir;
  ASSERT_TRUE(dir.create("results.txt").write_all("1:3:ok\n2:0:ok\n42\n"));
  {
    auto results = tessaro::ResultsFile::create((dir / "results.txt").string());
    ASSERT_TRUE(results.has_value()) << results.error();
    auto file = results->open();
    ASSERT_TRUE(file.has_value());
    ASSERT_TRUE(file->write_all("half"));
  }  // never committed
  EXPECT_EQ(test_support::read_file(dir / "results.txt"), "1:3:ok\n2:0:ok\n42\n");
  EXPECT_EQ(files_in(dir / "."), 1u) << "nothing left beside it";
}

TEST(ResultsFile, CommittedResultsReplaceThePreviousOnes) {
  test_support::ScratchDir dir;
  ASSERT_TRUE(dir.create("results.txt").write_all("old\n"));
  auto results = tessaro::ResultsFile::create((dir / "results.txt").string());
  ASSERT_TRUE(results.has_value());
  EXPECT_EQ(test_support::read_file(dir / "results.txt"), "old\n");  // untouched at start
  auto file = results->open();
  ASSERT_TRUE(file.has_value());
  ASSERT_TRUE(file->write_all("new\n"));
  ASSERT_TRUE(file->close());
  EXPECT_EQ(results->commit(), std::nullopt);
  EXPECT_EQ(test_support::read_file(dir / "results.txt"), "new\n");
  EXPECT_EQ(files_in(dir / "."), 1u);
}

// Results that cannot be put under their name (here the name has become a
// folder with a file in it) leave nothing beside it either.
TEST(ResultsFile, FailedCommitLeavesNothingBeside) {
  test_support::ScratchDir dir;
  auto results = tessaro::ResultsFile::create((dir / "results.txt").string());
  ASSERT_TRUE(results.has_value()) << results.error();
  fs::create_directories(dir / "results.txt");
  ASSERT_TRUE(dir.create("results.txt/inside").write_all("x"));
  auto file = results->open();
  ASSERT_TRUE(file.has_value());
  ASSERT_TRUE(file->write_all("new\n"));
  ASSERT_TRUE(file->close());
  const auto failed = results->commit();
  ASSERT_TRUE(failed.has_value());
  EXPECT_EQ(*failed, "Is a directory (os error 21)");
  EXPECT_EQ(files_in(dir / "."), 1u) << "nothing left beside it";
}

TEST(ResultsFile, CreationFailsAtOnceWithTheSystemsReason) {
  auto results = tessaro::ResultsFile::create("/nonexistent-folder/results.txt");
  ASSERT_FALSE(results.has_value());
  EXPECT_EQ(results.error(), "No such file or directory (os error 2)");
}

TEST(ResultsFile, ADeviceIsWrittenInPlace) {
  auto results = tessaro::ResultsFile::create("/dev/null");
  ASSERT_TRUE(results.has_value());
  auto file = results->open();
  ASSERT_TRUE(file.has_value());
  EXPECT_TRUE(file->write_all("x\n"));
  EXPECT_EQ(results->commit(), std::nullopt);
}

}  // namespace
