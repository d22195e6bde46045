/*
 * Checks the quoted debug text of strings and paths against exact expected texts, covering
 * escapes, UTF-8 kept as is, and bytes that are not UTF-8.
 */
#include "logging/debug_text.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(DebugQuoted, EscapesQuotesBackslashesAndControlCharacters) {
  struct Case {
    std::string input;
    std::string expected;
  };
  const Case cases[] = {
      {"save.json", "\"save.json\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"line\nfeed\ttab\rret", "\"line\\nfeed\\ttab\\rret\""},
      {std::string("nul\0x", 5), "\"nul\\0x\""},
      {"\x01", "\"\\u{1}\""},
      {"Привет", "\"Привет\""},
      // Bytes that are not UTF-8 show as themselves, not as a replacement character.
      {"bad\xff.txt", "\"bad\\xff.txt\""},
      {"ф\xd0" "ф", "\"ф\\xd0ф\""},
      {"\xed\xa0\x80", "\"\\xed\\xa0\\x80\""},
  };
  // The input is streamed on failure, so a case that breaks names itself.
  for (const Case& c : cases) EXPECT_EQ(logging::debug_quoted(c.input), c.expected) << c.input;
}

// The expected texts are built on the working directory at test time, since the part in
// parentheses is absolute.
TEST(DebugPath, RelativePathsAlsoNameWhereTheyLead) {
  const std::string here = std::filesystem::current_path().string();
  struct Case {
    std::string path;
    std::string expected;
  };
  // "./a/../b \"c\"" normalises to here/b "c"; inside the parentheses the quotes stay unescaped,
  // unlike in the quoted part, and the empty path gets no parentheses at all.
  const Case cases[] = {
      {"/tmp/game.log", "\"/tmp/game.log\""},
      {"out/game.log", "\"out/game.log\" (" + here + "/out/game.log)"},
      {"./a/../b \"c\"", "\"./a/../b \\\"c\\\"\" (" + here + "/b \"c\")"},
      {"", "\"\""},
      {"Папка/\xfe\xff", "\"Папка/\\xfe\\xff\" (" + here + "/Папка/\\xfe\\xff)"},
  };
  for (const Case& c : cases) EXPECT_EQ(logging::debug_path(c.path), c.expected) << c.path;
}

}  // namespace
