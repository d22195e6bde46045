/*
 * Runs read_regular_file with a limit of 100 bytes over one case of each kind of name: a file, an
 * empty file, a missing name, a pipe, a folder, a link to a device and a file over the limit. Each
 * case checks either the text read or the stage and text of the failure.
 */
#include "prelude/regular_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Stage = prelude::RegularFileError::Stage;

// A pipe without a writer would block a plain open; a device or a folder
// would give endless or no text.
TEST(RegularFile, OnlyARegularFileWithinTheLimitIsRead) {
  const fs::path dir = fs::temp_directory_path() / ("rovanta_regular_file_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  struct Case {
    std::string name;
    std::function<void(const fs::path&)> make;
    std::optional<Stage> stage;  // none: read
    std::string text;
  };
  // A pipe is refused without blocking, and the link to /dev/zero is followed by the open and
  // refused as not regular instead of being read without end.
  const std::vector<Case> cases = {
      {"a file", [](const fs::path& p) { std::ofstream(p) << "{}"; }, std::nullopt, "{}"},
      {"an empty file", [](const fs::path& p) { std::ofstream{p}; }, std::nullopt, ""},
      {"no file", [](const fs::path&) {}, Stage::Open, "No such file or directory (os error 2)"},
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, Stage::NotRegular,
       "not a regular file"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, Stage::NotRegular,
       "Is a directory (os error 21)"},
      {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, Stage::NotRegular,
       "not a regular file"},
      {"too large", [](const fs::path& p) { std::ofstream(p) << std::string(101, 'x'); }, Stage::Read,
       "larger than 100 bytes"},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh numbered name, so no case sees what another left behind.
    const fs::path path = dir / std::to_string(index++);
    c.make(path);
    const auto got = prelude::read_regular_file(path.string(), 100);
    // No stage means the read must succeed with exactly the expected text.
    if (!c.stage) {
      ASSERT_TRUE(got.has_value()) << got.error().text;
      EXPECT_EQ(*got, c.text);
    } else {
      ASSERT_FALSE(got.has_value());
      EXPECT_EQ(got.error().stage, *c.stage);
      EXPECT_EQ(got.error().text, c.text);
    }
  }
  fs::remove_all(dir);
}

}  // namespace
