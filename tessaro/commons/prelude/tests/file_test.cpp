#include "prelude/file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

TEST(File, CreateWriteAndReadBack) {
  const auto path = std::filesystem::temp_directory_path() / "rovanta_file_test.txt";
  {
    auto file = prelude::File::create(path.string());
    ASSERT_TRUE(file.has_value()) << file.error();
    ASSERT_TRUE(file->write_all("1:3:ok\n").has_value());
    prelude::File moved = std::move(*file);
    EXPECT_FALSE(file->is_open());
    ASSERT_TRUE(moved.write_all("12345\n").has_value());
    ASSERT_TRUE(moved.close().has_value());
    EXPECT_FALSE(moved.is_open());
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "1:3:ok\n12345\n");
  std::filesystem::remove(path);
}

TEST(File, CreateInMissingFolderGivesTheSystemText) {
  auto file = prelude::File::create("/nonexistent-folder/results.txt");
  ASSERT_FALSE(file.has_value());
  EXPECT_EQ(file.error(), "No such file or directory (os error 2)");
}

TEST(File, WriteErrorIsReported) {
  auto file = prelude::File::create("/dev/full");
  ASSERT_TRUE(file.has_value());
  auto written = file->write_all("x");
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error(), "No space left on device (os error 28)");
}

TEST(File, WrittenToMemoryGivesEveryByteWritten) {
  auto text = prelude::written_to_memory([](prelude::File file) {
    ASSERT_TRUE(file.write_all("1:3:ok\n").has_value());
    ASSERT_TRUE(file.write_all(std::string("a\0b\n", 4)).has_value());
  });
  ASSERT_TRUE(text.has_value()) << text.error();
  EXPECT_EQ(*text, std::string("1:3:ok\na\0b\n", 11));
}

// Opening an output changes nothing until it is truncated, and says whether
// the file was made by the opening.
TEST(File, OutputOpensUntouchedAndIsEmptiedOnlyWhenTruncated) {
  const auto folder = std::filesystem::temp_directory_path() / ("rovanta_output_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto read = [](const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  std::ofstream(folder / "old") << "previous\n";
  struct Case {
    std::string name;
    bool created;
  };
  for (const Case& c : {Case{"old", false}, Case{"new", true}}) {
    const std::string before = read(folder / c.name);
    auto opened = prelude::open_output((folder / c.name).string());
    ASSERT_TRUE(opened.has_value()) << opened.error();
    EXPECT_EQ(opened->created, c.created) << c.name;
    EXPECT_EQ(read(folder / c.name), before) << "untouched until truncated";
    ASSERT_TRUE(opened->file.truncate().has_value());
    ASSERT_TRUE(opened->file.write_all("x\n").has_value());
    ASSERT_TRUE(opened->file.close().has_value());
    EXPECT_EQ(read(folder / c.name), "x\n") << c.name;
  }
  // A device is written in place and not truncated.
  auto device = prelude::open_output("/dev/null");
  ASSERT_TRUE(device.has_value());
  EXPECT_FALSE(device->created);
  EXPECT_TRUE(device->file.truncate().has_value());

  auto missing = prelude::open_output((folder / "no-folder" / "file").string());
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");
  std::filesystem::remove_all(folder);
}

}  // namespace
