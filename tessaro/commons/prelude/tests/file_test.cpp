#include "prelude/file.hpp"

#include <gtest/gtest.h>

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

}  // namespace
