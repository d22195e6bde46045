// The results file appears under its name only when the results are written:
// a run cut short leaves the previous results, and nothing beside them.
#include "tessaro/results_file.hpp"

#include "test_support.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Counts only the entries directly in the folder, so any file left beside the results, such as an
// unfinished copy, raises the count above 1.
std::size_t files_in(const fs::path& dir) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++count;
  return count;
}

TEST(ResultsFile, PreviousResultsSurviveARunThatEndsBeforeItsResults) {
  test_support::ScratchDir dir;
  // The previous results that a run cut short must leave in place, byte for byte.
  ASSERT_TRUE(dir.create("results.txt").write_all("1:3:ok\n2:0:ok\n42\n"));
  {
    // create only takes the name: nothing is written until open, and the name keeps the old
    // content until commit.
    auto results = tessaro::ResultsFile::create((dir / "results.txt").string());
    ASSERT_TRUE(results.has_value()) << results.error();
    auto file = results->open();
    ASSERT_TRUE(file.has_value());
    // This goes to the file that open returned, not to results.txt; leaving the block without
    // commit must throw it away.
    ASSERT_TRUE(file->write_all("half"));
  }  // never committed
  EXPECT_EQ(test_support::read_file(dir / "results.txt"), "1:3:ok\n2:0:ok\n42\n");
  // Iterating over dir / "." lists the scratch folder itself, where results.txt must be the only
  // entry.
  EXPECT_EQ(files_in(dir / "."), 1u) << "nothing left beside it";
}

TEST(ResultsFile, CommittedResultsReplaceThePreviousOnes) {
  test_support::ScratchDir dir;
  ASSERT_TRUE(dir.create("results.txt").write_all("old\n"));
  auto results = tessaro::ResultsFile::create((dir / "results.txt").string());
  ASSERT_TRUE(results.has_value());
  // Just after create, a run that ended here would still leave the previous results.
  EXPECT_EQ(test_support::read_file(dir / "results.txt"), "old\n");  // untouched at start
  auto file = results->open();
  ASSERT_TRUE(file.has_value());
  ASSERT_TRUE(file->write_all("new\n"));
  ASSERT_TRUE(file->close());
  // commit returns nullopt on success and the system's message on failure.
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
  // The folder is made only after create succeeded, so the failure first shows at commit, once the
  // new content is fully written.
  fs::create_directories(dir / "results.txt");
  // A file inside keeps the folder from being empty, so it cannot be replaced by the results.
  ASSERT_TRUE(dir.create("results.txt/inside").write_all("x"));
  auto file = results->open();
  ASSERT_TRUE(file.has_value());
  ASSERT_TRUE(file->write_all("new\n"));
  ASSERT_TRUE(file->close());
  const auto failed = results->commit();
  ASSERT_TRUE(failed.has_value());
  EXPECT_EQ(*failed, "Is a directory (os error 21)");
  // Only the folder remains: the new content that could not be put under the name was removed too.
  EXPECT_EQ(files_in(dir / "."), 1u) << "nothing left beside it";
}

TEST(ResultsFile, CreationFailsAtOnceWithTheSystemsReason) {
  // An empty path fails the same way as a path under a missing folder.
  for (const char* path : {"/nonexistent-folder/results.txt", ""}) {
    SCOPED_TRACE(path);
    auto results = tessaro::ResultsFile::create(path);
    ASSERT_FALSE(results.has_value());
    // create itself reports the failure, before anything is opened for writing.
    EXPECT_EQ(results.error(), "No such file or directory (os error 2)");
  }
}

// A link to the results stays a link: the file it leads to gets the results,
// and keeps the previous ones until then.
TEST(ResultsFile, ALinkStaysALinkAndTheFileItLeadsToIsReplaced) {
  struct Case {
    std::string name;
    // Links are made in order, so in a chain the second link exists when the first is followed;
    // all paths are relative to the scratch folder.
    std::vector<std::pair<std::string, std::string>> links;  // name, where it points; the first is given
    std::string target;
    bool target_there;
  };
  const Case cases[] = {
      {"beside", {{"link.res", "keep.res"}}, "keep.res", true},
      {"into another folder", {{"link.res", "other/keep.res"}}, "other/keep.res", true},
      {"from another folder, relative to it", {{"other/link.res", "../keep.res"}}, "keep.res", true},
      {"a chain", {{"link.res", "other/step"}, {"other/step", "../keep.res"}}, "keep.res", true},
      {"dangling", {{"link.res", "other/new.res"}}, "other/new.res", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::ScratchDir dir;
    // The folder "other" exists in every case, so the count below always includes it.
    fs::create_directories(dir / "other");
    if (c.target_there) ASSERT_TRUE(dir.create(c.target).write_all("1:3:ok\n2:1:ok\n77\n"));
    // A relative link is read from its own folder: "../keep.res" in other/ leads back to
    // dir/keep.res.
    for (const auto& [link, to] : c.links) fs::create_symlink(to, dir / link);
    const std::string given = (dir / c.links.front().first).string();
    auto results = tessaro::ResultsFile::create(given);
    ASSERT_TRUE(results.has_value()) << results.error();
    // name() gives the path as it was passed in, not the file the links lead to.
    EXPECT_EQ(results->name(), given);
    if (c.target_there) EXPECT_EQ(test_support::read_file(dir / c.target), "1:3:ok\n2:1:ok\n77\n");
    // write returns nullopt on success, as commit does; afterwards the target holds the new
    // content.
    EXPECT_EQ(results->write("new\n"), std::nullopt);
    EXPECT_EQ(test_support::read_file(dir / c.target), "new\n");
    for (const auto& [link, to] : c.links) {
      EXPECT_TRUE(fs::is_symlink(dir / link)) << link;
      // Each link still points where it did, so the file it leads to was replaced, not the link.
      EXPECT_EQ(fs::read_symlink(dir / link), to);
    }
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::recursive_directory_iterator(dir / ".")) ++entries;
    // For example, "a chain" gives 2 links, keep.res and other, so 4 entries; "dangling" gives 3.
    // The recursive iterator does not follow the links.
    EXPECT_EQ(entries, c.links.size() + 2u) << "the links, the target and the folder: nothing beside them";
  }
}

TEST(ResultsFile, ADeviceIsWrittenInPlaceEvenThroughALink) {
  test_support::ScratchDir dir;
  fs::create_symlink("/dev/null", dir / "null");
  // The device is named both directly and through a link in the scratch folder.
  for (const std::string path : {std::string("/dev/null"), (dir / "null").string()}) {
    SCOPED_TRACE(path);
    auto results = tessaro::ResultsFile::create(path);
    ASSERT_TRUE(results.has_value());
    auto file = results->open();
    ASSERT_TRUE(file.has_value());
    EXPECT_TRUE(file->write_all("x\n"));
    // A commit to a device succeeds; the check below shows the link was not replaced by a regular
    // file.
    EXPECT_EQ(results->commit(), std::nullopt);
  }
  EXPECT_TRUE(fs::is_symlink(dir / "null"));
}

// Whatever name the system takes for the results, the file beside it fits too.
TEST(ResultsFile, TheLongestNameTheSystemTakesWorks) {
  test_support::ScratchDir dir;
  // 255 bytes is the usual limit for a single file name on Linux file systems, so any other file
  // the results need beside this name must fit within it too.
  const std::string name(255, 'r');
  ASSERT_TRUE(dir.create(name).write_all("old\n"));
  auto results = tessaro::ResultsFile::create((dir / name).string());
  ASSERT_TRUE(results.has_value()) << results.error();
  EXPECT_EQ(results->write("new\n"), std::nullopt);
  EXPECT_EQ(test_support::read_file(dir / name), "new\n");
  // The longest name still leaves nothing beside it.
  EXPECT_EQ(files_in(dir / "."), 1u);
}

}  // namespace
