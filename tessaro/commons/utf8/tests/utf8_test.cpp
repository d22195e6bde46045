/*
 * Table-driven tests of the utf8 helpers: each case lists input bytes with the expected validity,
 * decoded code points, repaired text, trimmed forms or white-space pieces, and a failed check
 * prints the input.
 */
#include "utf8/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Utf8, InvalidSequencesBecomeOneReplacementCharacterEach) {
  struct Case {
    std::string bytes;
    bool valid;
    std::vector<char32_t> code_points;
  };
  // As the table fixes it, a cut-off sequence becomes one U+FFFD for all its bytes, while
  // overlong, surrogate and above-range forms give one per byte; in the last case the byte that
  // broke the sequence is decoded again as 'A'.
  const std::vector<Case> cases = {
      {"", true, {}},
      {"Ab", true, {'A', 'b'}},
      {std::string("log\0", 4), true, {'l', 'o', 'g', 0}},
      {"\xD0\x9F\xD1\x80", true, {0x41F, 0x440}},                     // "Пр"
      {"\xE2\x82\xAC", true, {0x20AC}},                               // euro sign
      {"\xF0\x9F\x98\x80", true, {0x1F600}},
      {"a\xFF" "b", false, {'a', 0xFFFD, 'b'}},
      {"\xD0", false, {0xFFFD}},                                      // truncated
      {"\xE2\x82" "a", false, {0xFFFD, 'a'}},                         // truncated, one unit
      {"end\xE2\x82", false, {'e', 'n', 'd', 0xFFFD}},
      {"\xC0\xAF", false, {0xFFFD, 0xFFFD}},                          // overlong
      {"\xED\xA0\x80", false, {0xFFFD, 0xFFFD, 0xFFFD}},              // surrogate
      {"\xF4\x90\x80\x80", false, {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // above U+10FFFF
      {"\x80", false, {0xFFFD}},
      {"\U0010FFFF", true, {0x10FFFF}},
      {"\xE0\x80\xAF", false, {0xFFFD, 0xFFFD, 0xFFFD}},  // overlong
      {"\xE2\x82\x41", false, {0xFFFD, 'A'}},             // bad continuation
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8::is_valid(c.bytes), c.valid) << c.bytes;
    EXPECT_EQ(utf8::decode(c.bytes), c.code_points) << c.bytes;
    std::string encoded;
    // The expected repair is built by re-encoding the expected code points, so to_valid must agree
    // with decode byte for byte.
    for (const char32_t code_point : c.code_points) utf8::append(encoded, code_point);
    EXPECT_EQ(utf8::to_valid(c.bytes), encoded) << c.bytes;
  }
}

// trim_end keeps leading white space, and both keep a zero-width U+200B at the start.
TEST(Utf8, TrimRemovesUnicodeWhiteSpaceOnly) {
  struct Case {
    std::string text;
    std::string trimmed;
    std::string end_trimmed;
  };
  const Case cases[] = {
      {" json\r\n", "json", " json"},
      {"\xC2\xA0\xE3\x80\x80json\xE3\x80\x80", "json", "\xC2\xA0\xE3\x80\x80json"},  // U+00A0, U+3000
      {"\xE2\x80\x8Bjson", "\xE2\x80\x8Bjson", "\xE2\x80\x8Bjson"},                  // U+200B is no space
      {"\t\n ", "", ""},
      {"<end>\xF0\x9F\x98\x80", "<end>\xF0\x9F\x98\x80", "<end>\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8::trim(c.text), c.trimmed) << c.text;
    EXPECT_EQ(utf8::trim_end(c.text), c.end_trimmed) << c.text;
  }
}

TEST(Utf8, SplitAtRunsOfWhiteSpace) {
  using Pieces = std::vector<std::string_view>;
  EXPECT_EQ(utf8::split_white_space("  v 1.0\t-2\r\n"), (Pieces{"v", "1.0", "-2"}));
  EXPECT_EQ(utf8::split_white_space("#include\xC2\xA0<noise>"), (Pieces{"#include", "<noise>"}));
  // An invalid byte is not white space and stays inside its piece; input of only white space gives
  // no pieces.
  EXPECT_EQ(utf8::split_white_space("a\xFF b"), (Pieces{"a\xFF", "b"}));
  EXPECT_EQ(utf8::split_white_space(" \n"), Pieces{});
}

}  // namespace
