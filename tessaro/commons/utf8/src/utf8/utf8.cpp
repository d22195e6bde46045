/*
 * Decodes UTF-8 one sequence at a time with decode_first and builds validity checks, lossy
 * decoding, re-encoding, trimming and splitting on it. decode_first checks the lead byte, narrows
 * the allowed range of the second byte for lead bytes that could start overlong, surrogate or
 * too-large forms, then reads the continuation bytes. For an invalid sequence it reports how many
 * bytes one replacement covers. The other functions walk the text by the lengths it returns, each
 * at least one byte, so every loop moves forward.
 */
#include "utf8/utf8.hpp"

#include <cstdint>

namespace utf8 {

Decoded decode_first(std::string_view bytes) {
  const auto at = [&](std::size_t k) { return static_cast<std::uint8_t>(bytes[k]); };
  const std::uint8_t b0 = at(0);
  if (b0 < 0x80) return {b0, 1, true};
  std::size_t length = 0;
  char32_t value = 0;
  // Example: after lead byte 0xE0, a second byte below 0xA0 would spell a code point under U+0800
  // in three bytes, so the range starts at 0xA0.
  std::uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    value = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    value = b0 & 0x0F;
    if (b0 == 0xE0) low = 0xA0;   // no overlong forms
    if (b0 == 0xED) high = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    value = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    // Bytes 0x80 to 0xC1 and 0xF5 to 0xFF never start a sequence; the default Decoded is one
    // U+FFFD for one byte.
    return {};
  }
  Decoded invalid;
  for (std::size_t k = 1; k < length; ++k) {
    // A sequence cut off at the end of the text is replaced along with whatever valid prefix it
    // has.
    if (k >= bytes.size()) return invalid;
    const std::uint8_t b = at(k);
    const std::uint8_t lo = k == 1 ? low : 0x80;
    const std::uint8_t hi = k == 1 ? high : 0xBF;
    if (b < lo || b > hi) return invalid;
    // Example: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    value = (value << 6) | (b & 0x3F);
    // Example: E2 82 41 accepts 0x82, so length becomes 2; 0x41 is then rejected, giving one
    // U+FFFD for E2 82, and 'A' is decoded next.
    invalid.length = k + 1;  // a valid prefix is replaced as one unit
  }
  return {value, length, true};
}

bool is_valid(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const Decoded d = decode_first(bytes.substr(i));
    if (!d.valid) return false;
    i += d.length;
  }
  return true;
}

std::vector<char32_t> decode(std::string_view bytes) {
  std::vector<char32_t> out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const Decoded d = decode_first(bytes.substr(i));
    out.push_back(d.code_point);
    i += d.length;
  }
  return out;
}

// The lead byte's high bits give the length; example 0xE9 becomes 0xC0 | 0x03 = C3, then 0x80 |
// 0x29 = A9.
void append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string to_valid(std::string_view bytes) {
  // Valid text is copied unchanged, without decoding and re-encoding it.
  if (is_valid(bytes)) return std::string(bytes);
  std::string out;
  for (const char32_t c : decode(bytes)) append(out, c);
  return out;
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::string_view trim_end(std::string_view text) {
  while (!text.empty()) {
    std::size_t start = text.size() - 1;
    while (start > 0 && (static_cast<std::uint8_t>(text[start]) & 0xC0) == 0x80) --start;
    const Decoded last = decode_first(text.substr(start));
    // Stops when the tail is invalid or its sequence does not end at the text's end. Example: for
    // "a\x80", 'a' decodes with length 1 but 0 + 1 != 2, so invalid bytes are never trimmed.
    if (!last.valid || start + last.length != text.size() || !is_white_space(last.code_point)) break;
    text.remove_suffix(last.length);
  }
  return text;
}

std::string_view trim(std::string_view text) {
  text = trim_end(text);
  while (!text.empty()) {
    const Decoded first = decode_first(text);
    if (!first.valid || !is_white_space(first.code_point)) break;
    text.remove_prefix(first.length);
  }
  return text;
}

std::vector<std::string_view> split_white_space(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size();) {
    const Decoded d = decode_first(text.substr(i));
    // Invalid sequences never count as white space and stay inside pieces.
    if (d.valid && is_white_space(d.code_point)) {
      // Skips the empty piece between two adjacent white-space characters. Example: "a  b" gives
      // "a" and "b".
      if (i > start) pieces.push_back(text.substr(start, i - start));
      start = i + d.length;
    }
    i += d.length;
  }
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace utf8
