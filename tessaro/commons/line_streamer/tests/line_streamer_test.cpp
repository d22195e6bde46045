#include "line_streamer/line_streamer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using line_streamer::LineStreamer;

const std::optional<std::optional<std::string>> used_up = std::optional<std::string>();
const std::optional<std::optional<std::string>> at_end = std::nullopt;

std::optional<std::optional<std::string>> line(const std::string& text) { return std::optional<std::string>(text); }

class LineStreamerTest : public testing::Test {
 protected:
  void SetUp() override {
    path = (fs::temp_directory_path() / ("rovanta_line_streamer_" + std::to_string(::getpid()))).string();
    append("");
  }
  void TearDown() override { fs::remove(path); }
  void append(const std::string& text) const {
    std::ofstream(path, std::ios::binary | std::ios::app) << text;
  }

  // Takes lines until the frame ends; returns them and how the frame ended.
  static std::vector<std::string> frame(LineStreamer& s, std::optional<std::optional<std::string>>& ending) {
    s.relax();
    std::vector<std::string> lines;
    for (;;) {
      auto r = s.next();
      if (r && *r) {
        lines.push_back(**r);
        continue;
      }
      ending = r;
      return lines;
    }
  }

  std::string path;
};

TEST_F(LineStreamerTest, HandsOutAtMost32LinesPerFrame) {
  for (int n = 0; n < 100; ++n) append("line " + std::to_string(n) + "\n");
  LineStreamer s(path);
  struct Frame {
    std::size_t lines;
    std::optional<std::optional<std::string>> ending;
  };
  const Frame frames[] = {{32, used_up}, {32, used_up}, {32, used_up}, {4, at_end}, {0, at_end}};
  int taken = 0;
  for (const Frame& f : frames) {
    std::optional<std::optional<std::string>> ending;
    const auto lines = frame(s, ending);
    ASSERT_EQ(lines.size(), f.lines);
    EXPECT_EQ(ending, f.ending);
    for (const std::string& l : lines) EXPECT_EQ(l, "line " + std::to_string(taken++) + "\n");
  }
}

TEST_F(LineStreamerTest, EmptyFileUsesOneUnitPerAttempt) {
  LineStreamer s(path);
  s.relax();
  for (int n = 0; n < 32; ++n) EXPECT_EQ(s.next(), at_end) << n;
  EXPECT_EQ(s.next(), used_up);
}

TEST_F(LineStreamerTest, NothingIsReadBeforeTheFirstRelax) {
  append("first\n");
  LineStreamer s(path);
  EXPECT_EQ(s.next(), used_up);
  s.relax();
  EXPECT_EQ(s.next(), line("first\n"));
}

TEST_F(LineStreamerTest, FollowsAGrowingFile) {
  append("a\r\n");
  LineStreamer s(path);
  s.relax();
  EXPECT_EQ(s.next(), line("a\r\n")) << "a carriage return stays";
  EXPECT_EQ(s.next(), at_end);

  append("b\n");
  s.relax();
  EXPECT_EQ(s.next(), line("b\n"));
  EXPECT_EQ(s.next(), at_end);

  // A line whose writer has not reached its line feed yet is held back.
  append("{\"tick\":");
  s.relax();
  EXPECT_EQ(s.next(), at_end);
  append("3}");
  EXPECT_EQ(s.next(), at_end);
  append("\nnext\n");
  s.relax();
  EXPECT_EQ(s.next(), line("{\"tick\":3}\n"));
  EXPECT_EQ(s.next(), line("next\n"));
  EXPECT_EQ(s.next(), at_end);
}

TEST_F(LineStreamerTest, LinesLongerThanTheBufferComeWhole) {
  const std::string long_line = std::string(3 * LineStreamer::buffer_size + 17, 'x') + "\u00e9\n";
  append(long_line + "short\n");
  LineStreamer s(path);
  s.relax();
  EXPECT_EQ(s.next(), line(long_line));
  EXPECT_EQ(s.next(), line("short\n"));
}

using LineStreamerDeathTest = LineStreamerTest;

TEST_F(LineStreamerDeathTest, MissingFileIsFatal) {
  EXPECT_EXIT(LineStreamer("/nonexistent/rovanta/game.log"), testing::ExitedWithCode(101),
              "^Failed to open file: \"/nonexistent/rovanta/game.log\": No such file or directory \\(os error 2\\)\n$");
}

TEST_F(LineStreamerDeathTest, InvalidUtf8LineIsFatal) {
  append("ok\n\xff\xfe\n");
  EXPECT_EXIT(
      {
        LineStreamer s(path);
        s.relax();
        if (s.next() == line("ok\n")) s.next();
      },
      testing::ExitedWithCode(101), "^Failed to read another line: \"[^\"]*rovanta_line_streamer_[0-9]+\" line 2: stream did not contain valid UTF-8\n$");
}

}  // namespace
