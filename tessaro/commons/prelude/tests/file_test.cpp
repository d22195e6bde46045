#include "prelude/file.hpp"

#include "prelude/interruption.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

std::string read(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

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

// What two runs writing one file would do is refused: the second opening of a
// regular file fails and changes nothing while the first holds it open (also
// open only for reading, as the previous results are), and succeeds once it
// is closed. Devices are shared.
TEST(File, OutputThatAnotherOpenHoldsIsRefusedUntouched) {
  const auto folder = std::filesystem::temp_directory_path() / ("rovanta_output_lock_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "old") << "previous\n";
  struct Case {
    std::string path;
    bool held_for_reading;
    bool shared;
  };
  const Case cases[] = {
      {(folder / "old").string(), false, false},
      {(folder / "new").string(), false, false},
      {(folder / "old").string(), true, false},
      {"/dev/null", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + (c.held_for_reading ? " held for reading" : ""));
    std::optional<prelude::File> first;
    if (c.held_for_reading) {
      const int fd = ::open(c.path.c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      ASSERT_TRUE(prelude::lock_output(fd).has_value());
      first = prelude::File::adopt(::fdopen(fd, "rb"));
    } else {
      auto opened = prelude::open_output(c.path);
      ASSERT_TRUE(opened.has_value()) << opened.error();
      first = std::move(opened->file);
    }
    const std::string before = read(c.path);
    auto second = prelude::open_output(c.path);
    if (c.shared) {
      EXPECT_TRUE(second.has_value()) << second.error();
      continue;
    }
    ASSERT_FALSE(second.has_value());
    EXPECT_EQ(second.error(), "another run is writing it");
    EXPECT_EQ(read(c.path), before);
    EXPECT_TRUE(std::filesystem::exists(c.path)) << "the first opening's file stays";
    ASSERT_TRUE(first->close().has_value());
    auto after = prelude::open_output(c.path);
    EXPECT_TRUE(after.has_value()) << "free once the first is closed: " << after.error();
  }
  std::filesystem::remove_all(folder);
}

// A pipe that nobody reads yet does not block the opening: the wait is said
// once, and ends when a reader comes (the file is then written blocking, as
// any other) or when a stop is requested.
TEST(File, OutputPipeWaitsForItsReaderOrAStop) {
  const auto folder = std::filesystem::temp_directory_path() / ("rovanta_output_pipe_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string pipe = (folder / "pipe").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

  int reader = -1;
  int told = 0;
  auto opened = prelude::open_output(pipe, [&] {
    ++told;
    reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  });
  ASSERT_TRUE(opened.has_value()) << opened.error();
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(opened->created);
  EXPECT_EQ(::fcntl(::fileno(opened->file.handle()), F_GETFL) & O_NONBLOCK, 0);
  ASSERT_TRUE(opened->file.write_all("line\n").has_value());
  char got[16] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 5);
  EXPECT_EQ(std::string(got), "line\n");
  ::close(reader);

  // In a child process of its own, as a stop request lasts for the process.
  EXPECT_EXIT(
      {
        auto stopped = prelude::open_output(pipe, [] { prelude::interruption::request(SIGTERM); });
        std::fprintf(stderr, "%s\n", stopped ? "opened" : stopped.error().c_str());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^Interrupted system call \\(os error 4\\)\n$");
  std::filesystem::remove_all(folder);
}

}  // namespace
