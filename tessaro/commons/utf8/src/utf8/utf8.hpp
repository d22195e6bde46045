#pragma once
// UTF-8 checks, lossy decoding and white-space trimming. Text from outside the
// program (strategy replies, game logs, driver logs, locale names, text handed
// to the font) may hold any bytes: readers refuse it with `is_valid`, displays
// show it with every invalid sequence as U+FFFD.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace utf8 {

inline constexpr char32_t replacement_character = 0xFFFD;

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid(std::string_view bytes);

struct Decoded {
  char32_t code_point = replacement_character;
  // Bytes used; for an invalid sequence, the bytes one replacement stands for.
  std::size_t length = 1;
  bool valid = false;
};
// The code point at the start of non-empty `bytes`.
Decoded decode_first(std::string_view bytes);

// Code points of the text; each maximal invalid sequence gives one U+FFFD.
std::vector<char32_t> decode(std::string_view bytes);
// The text itself when valid, else a copy with every invalid sequence replaced.
std::string to_valid(std::string_view bytes);
void append(std::string& out, char32_t code_point);

// Unicode White_Space.
bool is_white_space(char32_t code_point);
// Valid text without white space at its end, or at both ends.
std::string_view trim_end(std::string_view text);
std::string_view trim(std::string_view text);
// The non-empty pieces of the text between runs of white space.
std::vector<std::string_view> split_white_space(std::string_view text);

}  // namespace utf8
