/*
 * Runs `is_valid_utf8` and `to_valid_utf8` over one table. Valid text, including an embedded NUL,
 * comes back unchanged. Each byte of a rejected sequence becomes its own replacement character:
 * the two-byte overlong gives two, the three-byte surrogate three, and the two-byte truncated tail
 * two.
 */
#include "tovra/utf8.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, InvalidBytesBecomeReplacementCharacters) {
  struct Case {
    std::string input;
    std::string expected;
    bool valid;
  };
  const Case cases[] = {
      {"", "", true},
      {"0:1(2): error: syntax error\n", "0:1(2): error: syntax error\n", true},
      {"\xD0\xBE\xD1\x88\xD0\xB8\xD0\xB1\xD0\xBA\xD0\xB0", "\xD0\xBE\xD1\x88\xD0\xB8\xD0\xB1\xD0\xBA\xD0\xB0", true},
      {std::string("log\0", 4), std::string("log\0", 4), true},
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b", false},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD", false},           // overlong
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", false},  // surrogate
      {"end\xE2\x82", "end\xEF\xBF\xBD\xEF\xBF\xBD", false},     // truncated sequence
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tovra::is_valid_utf8(c.input), c.valid) << c.input;
    EXPECT_EQ(tovra::to_valid_utf8(c.input), c.expected) << c.input;
  }
}

}  // namespace
