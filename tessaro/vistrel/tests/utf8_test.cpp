/*
 * Tests vistrel::utf8: is_valid, decode and to_valid. In the expected results a sequence cut short
 * after a valid start becomes one U+FFFD, while each byte that cannot begin or continue a valid
 * sequence (overlong, surrogate, above U+10FFFF, stray continuation) becomes its own U+FFFD.
 */
#include "vistrel/utf8.hpp"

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
  const std::vector<Case> cases = {
      {"", true, {}},
      {"Ab", true, {'A', 'b'}},
      {"\xD0\x9F\xD1\x80", true, {0x41F, 0x440}},                // "Пр"
      {"\xE2\x82\xAC", true, {0x20AC}},                          // euro sign
      {"\xF0\x9F\x98\x80", true, {0x1F600}},
      {"a\xFF" "b", false, {'a', 0xFFFD, 'b'}},
      {"\xD0", false, {0xFFFD}},                                 // truncated
      {"\xE2\x82" "a", false, {0xFFFD, 'a'}},                    // truncated, one unit
      {"\xC0\xAF", false, {0xFFFD, 0xFFFD}},                     // overlong
      {"\xED\xA0\x80", false, {0xFFFD, 0xFFFD, 0xFFFD}},         // surrogate
      {"\xF4\x90\x80\x80", false, {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // above U+10FFFF
      {"\x80", false, {0xFFFD}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vistrel::utf8::is_valid(c.bytes), c.valid) << c.bytes;
    EXPECT_EQ(vistrel::utf8::decode(c.bytes), c.code_points) << c.bytes;
  }
  // to_valid replaces the bad byte with the UTF-8 encoding of U+FFFD and keeps the valid text
  // before it.
  EXPECT_EQ(vistrel::utf8::to_valid("ok\xFF"), "ok\xEF\xBF\xBD");
}

}  // namespace
