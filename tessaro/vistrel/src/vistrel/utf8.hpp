#pragma once
// UTF-8 checks and lossy decoding. Text from outside the program (driver logs,
// locale names, strings handed to the font) may hold any bytes; every invalid
// sequence becomes U+FFFD so it still shows and never stops the program.
#include <string>
#include <string_view>
#include <vector>

namespace vistrel::utf8 {

inline constexpr char32_t replacement_character = 0xFFFD;

bool is_valid(std::string_view bytes);
// Code points of the text; each maximal invalid sequence gives one U+FFFD.
std::vector<char32_t> decode(std::string_view bytes);
// The text itself when valid, else a copy with every invalid sequence replaced.
std::string to_valid(std::string_view bytes);
void append(std::string& out, char32_t code_point);

}  // namespace vistrel::utf8
