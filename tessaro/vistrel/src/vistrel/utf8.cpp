/*
 * Implements strict UTF-8 validation and decoding with replacement. decode_one checks one sequence
 * at a position and reports either its length or, on failure, how many bytes form the invalid
 * unit. is_valid and decode loop over it, and to_valid re-encodes decode's output through append,
 * but only when the input is not already valid.
 */
#include "vistrel/utf8.hpp"

#include <cstdint>

namespace vistrel::utf8 {
namespace {

// Decodes one code point at bytes[i]; returns the number of bytes used, 0 when
// the sequence there is invalid (then `skip` tells how many bytes to replace).
std::size_t decode_one(std::string_view bytes, std::size_t i, char32_t& out, std::size_t& skip) {
  const auto at = [&](std::size_t k) { return static_cast<std::uint8_t>(bytes[k]); };
  const std::uint8_t b0 = at(i);
  skip = 1;
  // ASCII bytes are single code points; any other lead byte must lie in C2–DF, E0–EF or F0–F4, so
  // C0, C1 and F5–FF fail at once with skip 1.
  if (b0 < 0x80) {
    out = b0;
    return 1;
  }
  std::size_t length = 0;
  char32_t value = 0;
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
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    // A broken sequence fails with skip covering its valid prefix: E2 82 followed by 41 returns 0
    // with skip 2, so decode emits one U+FFFD and resumes at the 41.
    if (i + k >= bytes.size()) return 0;
    const std::uint8_t b = at(i + k);
    // Only the second byte has the narrowed range; every later byte may be any continuation byte
    // from 80 to BF.
    const std::uint8_t lo = k == 1 ? low : 0x80;
    const std::uint8_t hi = k == 1 ? high : 0xBF;
    if (b < lo || b > hi) return 0;
    value = (value << 6) | (b & 0x3F);
    skip = k + 1;  // the valid prefix is replaced as one unit
  }
  out = value;
  return length;
}

}  // namespace

bool is_valid(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t c;
    std::size_t skip;
    const std::size_t n = decode_one(bytes, i, c, skip);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::vector<char32_t> decode(std::string_view bytes) {
  std::vector<char32_t> out;
  // One slot per byte is the most code points the input can yield.
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t c;
    std::size_t skip;
    const std::size_t n = decode_one(bytes, i, c, skip);
    if (n == 0) {
      out.push_back(replacement_character);
      i += skip;
    } else {
      out.push_back(c);
      i += n;
    }
  }
  return out;
}

// The branch is chosen by magnitude alone; for example, U+20AC is below 0x10000 and becomes E2 82
// AC.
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
  // Checking first lets valid input be copied without decoding and re-encoding.
  if (is_valid(bytes)) return std::string(bytes);
  std::string out;
  for (const char32_t c : decode(bytes)) append(out, c);
  return out;
}

}  // namespace vistrel::utf8
