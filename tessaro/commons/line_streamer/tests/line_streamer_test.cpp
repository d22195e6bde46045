#include "line_streamer/line_streamer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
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

// Lines of white space only are handed out but cost no budget: 100 of them
// in front of 40 lines still leave the first frame its 32 lines.
TEST_F(LineStreamerTest, BlankLinesCostNoBudget) {
  for (int n = 0; n < 100; ++n) append(n % 3 == 0 ? "\n" : n % 3 == 1 ? " \t\r\n" : "  \n");
  for (int n = 0; n < 40; ++n) append("line " + std::to_string(n) + "\n");
  LineStreamer s(path);
  std::optional<std::optional<std::string>> ending;
  auto lines = frame(s, ending);
  ASSERT_EQ(lines.size(), 132u);
  EXPECT_EQ(ending, used_up);
  EXPECT_EQ(lines[98], "  \n");
  EXPECT_EQ(lines[131], "line 31\n");
  EXPECT_EQ(s.line_number(), 132u) << "blank lines count in the line numbers";
  lines = frame(s, ending);
  EXPECT_EQ(lines.size(), 8u);
  EXPECT_EQ(ending, at_end);

  const std::pair<std::string, bool> cases[] = {
      {"\n", true}, {" \t\r\n", true}, {"", true}, {" x \n", false}, {"\v\n", false}, {"\u00a0\n", false}};
  for (const auto& [text, blank] : cases) EXPECT_EQ(LineStreamer::blank(text), blank) << text;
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

// A log that only grows, in pieces that split lines, across many polls: its
// lines come whole and in order, and it is never taken for a rewritten file.
TEST_F(LineStreamerTest, AFileThatOnlyGrowsIsNeverTakenForARewrite) {
  std::string text;
  for (int n = 0; n < 300; ++n) text += std::string(static_cast<std::size_t>(n * 37 % 5000), 'a' + n % 26) + "\n";
  LineStreamer s(path);
  std::vector<std::string> taken;
  for (std::size_t at = 0; at < text.size(); at += 3001) {
    append(text.substr(at, 3001));
    std::optional<std::optional<std::string>> ending;
    for (const std::string& l : frame(s, ending)) taken.push_back(l);
  }
  for (int polls = 0; polls < 20; ++polls) {
    std::optional<std::optional<std::string>> ending;
    for (const std::string& l : frame(s, ending)) taken.push_back(l);
  }
  ASSERT_EQ(taken.size(), 300u);
  std::string joined;
  for (const std::string& l : taken) joined += l;
  EXPECT_EQ(joined, text);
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

// The file keeps its inode but gets another content, longer than what was
// read, so it is never seen shorter: whatever comes after the old read
// position belongs to another log.
struct Rewrite {
  const char* name;
  std::string before;
  std::size_t lines_taken;  // before the rewrite
  std::string after;
  int failing_line;
};
std::ostream& operator<<(std::ostream& out, const Rewrite& c) { return out << c.name; }

class LineStreamerRewrite : public LineStreamerTest, public testing::WithParamInterface<Rewrite> {};

TEST_P(LineStreamerRewrite, EndsNamingTheFile) {
  const Rewrite& c = GetParam();
  append(c.before);
  LineStreamer s(path);
  s.relax();
  for (std::size_t n = 0; n < c.lines_taken; ++n) ASSERT_TRUE(s.next().value_or(std::nullopt).has_value()) << n;
  EXPECT_EXIT(
      {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.after;
        for (int frames = 0; frames < 3; ++frames) {
          s.relax();
          while (auto r = s.next()) {
            if (!*r) break;
          }
        }
      },
      testing::ExitedWithCode(101),
      "^Failed to read another line: \"[^\"]*rovanta_line_streamer_[0-9]+\" line " + std::to_string(c.failing_line) +
          ": the file was replaced or rewritten while it was followed");
}

const std::string long_line = std::string(3000, 'v') + "\n";

// 20 lines of 1000 bytes, with the byte at `at` changed when asked.
std::string twenty_lines(std::optional<std::size_t> at = std::nullopt) {
  std::string text;
  for (int n = 0; n < 20; ++n) text += std::string(999, static_cast<char>('a' + n)) + "\n";
  if (at) text[*at] = '#';
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Logs, LineStreamerRewrite,
    testing::Values(
        Rewrite{"other_first_line", "rules 1\nview 0\nview 1\n", 3, "rules 2\nview 0\nview 1\nview 2\nview 3\n", 4},
        // The old end falls on a line start of the new content: without a
        // check its later lines would pass for the old log's.
        Rewrite{"same_first_line_at_a_line_start", "rules\nview a0\n", 2, "rules\nview b0\nview b1\nview b2\n", 3},
        // Rewritten while the first bytes read are still being handed out.
        Rewrite{"while_reading", "rules\n" + long_line + long_line + long_line + long_line, 2,
                "rules\n" + long_line + std::string(20000, 'w') + "\n", 4},
        // What is compared: the first 4 KiB read and the 4 KiB before the
        // read position.
        Rewrite{"in_the_first_4_KiB", twenty_lines(), 20, twenty_lines(4095) + "more\n", 21},
        Rewrite{"in_the_last_4_KiB_read", twenty_lines(), 20, twenty_lines(20000 - 4096) + "more\n", 21}),
    [](const auto& info) { return std::string(info.param.name); });

// The README says so: a change between those two stretches, with the size
// and the compared bytes as they were, is not seen.
TEST_F(LineStreamerTest, OnlyTheFirstAndTheLast4KiBReadAreComparedAgain) {
  append(twenty_lines());
  LineStreamer s(path);
  s.relax();
  for (int n = 0; n < 20; ++n) ASSERT_TRUE(s.next().value_or(std::nullopt).has_value()) << n;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << twenty_lines(10000) + "more\n";
  s.relax();
  auto next = s.next();
  ASSERT_TRUE(next && *next);
  EXPECT_EQ(**next, "more\n");
}

}  // namespace
