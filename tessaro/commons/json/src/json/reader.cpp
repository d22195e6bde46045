/*
 * Parses one JSON text, held as a string_view, by moving a single position, pos_, forward through
 * it. Nothing is built: callers pull each value with peek, the read_* calls, begin_array with
 * next_element, begin_object with next_member and colon, skip_value for unwanted members, and
 * finish at the end. parse_number classifies a number as unsigned, signed or float before a read_*
 * call checks it against the wanted type. enter and leave count nesting in depth_, and one
 * first_in_level_ flag decides whether a comma must come before the next element or member. Every
 * failure goes through fail_after, which turns an offset into a line and column and throws.
 */
#include "json/reader.hpp"

#include "json/number_text.hpp"
#include "utf8/utf8.hpp"
#include "logging/debug_text.hpp"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>

namespace json {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The decimal exponent of the first significant digit of a valid JSON number
// with at least one non-zero digit, saturated far beyond any f64 exponent.
long decimal_order(std::string_view number) {
  // Example "0.00012e3": the integer part holds only a zero, so nothing is found there. The
  // fraction has three zeros before the 1, which gives order -4, and the exponent adds 3 for -1,
  // the order of 0.12.
  std::size_t i = number.starts_with('-') ? 1 : 0;
  long order = 0;
  bool found = false;
  long integer_digits = 0;
  // Leading zeros are passed over; after the first non-zero digit every integer digit counts, so
  // "120" gives order 2.
  for (; i < number.size() && is_digit(number[i]); ++i) {
    if (number[i] != '0' || found) {
      found = true;
      ++integer_digits;
    }
  }
  if (found) order = integer_digits - 1;
  if (i < number.size() && number[i] == '.') {
    ++i;
    long zeros = 0;
    for (; i < number.size() && is_digit(number[i]); ++i) {
      if (!found) {
        if (number[i] == '0') {
          ++zeros;
        } else {
          found = true;
          order = -(zeros + 1);
        }
      }
    }
  }
  if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
    ++i;
    const bool negative = i < number.size() && number[i] == '-';
    if (i < number.size() && (number[i] == '-' || number[i] == '+')) ++i;
    long exponent = 0;
    // Saturating at 100000 keeps the product from overflowing long for any number of exponent
    // digits; reading to the end relies on a valid number having only digits left here.
    for (; i < number.size(); ++i) exponent = std::min(exponent * 10 + (number[i] - '0'), 100000L);
    order += negative ? -exponent : exponent;
  }
  return order;
}

}  // namespace

void Reader::fail_after(std::size_t end, std::string message) const {
  std::size_t line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < end && i < text_.size(); ++i) {
    if (text_[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  throw Error{std::move(message), line, end - line_start};
}

void Reader::fail(std::string message) const { fail_after(pos_, std::move(message)); }

// Putting the end one past pos_ makes the unconsumed character the reported one; at the end of the
// text the text's end is used.
void Reader::fail_at_next(std::string message) {
  fail_after(pos_ < text_.size() ? pos_ + 1 : text_.size(), std::move(message));
}

void Reader::fail_at_key(std::string message) const { fail_after(key_end_, std::move(message)); }

void Reader::invalid_length(std::size_t count, std::string_view expected) const {
  fail("invalid length " + std::to_string(count) + ", expected " + std::string(expected));
}

void Reader::skip_whitespace() {
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
    ++pos_;
  }
}

// Only the first character is looked at: a text starting "nul!" is Null here, and its spelling is
// checked when it is read.
Reader::Kind Reader::peek() {
  skip_whitespace();
  if (at_end()) return Kind::End;
  switch (current()) {
    case 'n': return Kind::Null;
    case 't':
    case 'f': return Kind::Bool;
    case '"': return Kind::String;
    case '[': return Kind::Array;
    case '{': return Kind::Object;
    default: return current() == '-' || is_digit(current()) ? Kind::Number : Kind::Other;
  }
}

// The caller has already consumed the first letter; a mismatch is reported at the character that
// differs.
void Reader::parse_ident(std::string_view rest) {
  for (char expected : rest) {
    if (at_end()) fail_after(text_.size(), "EOF while parsing a value");
    if (current() != expected) fail_at_next("expected ident");
    ++pos_;
  }
}

// The caller has checked, through peek, that a '-' or a digit stands here. A leading zero may not
// be followed by a digit, so "01" fails at the 1.
Reader::Number Reader::parse_number() {
  const std::size_t start = pos_;
  const bool negative = current() == '-';
  if (negative) ++pos_;
  if (at_end()) fail_after(text_.size(), "EOF while parsing a value");
  bool nonzero = false;  // any non-zero digit before the exponent
  if (current() == '0') {
    ++pos_;
    if (!at_end() && is_digit(current())) fail_at_next("invalid number");
  } else if (is_digit(current())) {
    nonzero = true;
    while (!at_end() && is_digit(current())) ++pos_;
  } else {
    fail_at_next("invalid number");
  }
  bool is_float = false;
  if (!at_end() && current() == '.') {
    is_float = true;
    ++pos_;
    if (at_end()) fail_after(text_.size(), "EOF while parsing a value");
    if (!is_digit(current())) fail_at_next("invalid number");
    for (; !at_end() && is_digit(current()); ++pos_) nonzero = nonzero || current() != '0';
  }
  Number number{};
  if (!at_end() && (current() == 'e' || current() == 'E')) {
    is_float = true;
    ++pos_;
    const bool negative_exponent = !at_end() && current() == '-';
    if (!at_end() && (current() == '+' || current() == '-')) ++pos_;
    if (at_end()) fail_after(text_.size(), "EOF while parsing a value");
    if (!is_digit(current())) fail_at_next("invalid number");
    std::int64_t exponent = 0;
    for (; !at_end() && is_digit(current()); ++pos_) {
      exponent = exponent * 10 + (current() - '0');
      // Checking after each digit keeps the int64 from overflowing. Example: "1e99999999999"
      // fails, while "0e99999999999" and "1e-99999999999" give a zero with the number's sign.
      if (exponent > std::numeric_limits<std::int32_t>::max()) {
        // An exponent beyond 32 bits: too large is reported at the digit where
        // it overflowed; anything else is a zero.
        ++pos_;
        if (nonzero && !negative_exponent) fail("number out of range");
        while (!at_end() && is_digit(current())) ++pos_;
        number.kind = Number::Kind::Float;
        number.f = negative ? -0.0 : 0.0;
        return number;
      }
    }
  }
  const char* first = text_.data() + start;
  const char* last = text_.data() + pos_;
  // "-0" is the float negative zero, as an f64 field needs it.
  if (!is_float && (nonzero || !negative)) {
    std::uint64_t magnitude = 0;
    // The magnitude is read without its sign; a value over the uint64 maximum gives an error code
    // and falls through to the float read.
    const auto [end, ec] = std::from_chars(first + (negative ? 1 : 0), last, magnitude);
    if (ec == std::errc{} && end == last) {
      constexpr std::uint64_t min_magnitude = std::uint64_t{1} << 63;
      if (!negative) {
        // Every non-negative integer is Unsigned, however small, so only a negative number is ever
        // Signed.
        number.kind = Number::Kind::Unsigned;
        number.u = magnitude;
        return number;
      }
      // Magnitudes up to 2^63 fit a negative int64. 2^63 itself is set to the minimum directly,
      // because negating it as an int64 would overflow. "-9223372036854775808" is the minimum; one
      // more is read as a float.
      if (magnitude <= min_magnitude) {
        number.kind = Number::Kind::Signed;
        number.i = magnitude == min_magnitude ? std::numeric_limits<std::int64_t>::min()
                                              : -static_cast<std::int64_t>(magnitude);
        return number;
      }
    }
    // Integers beyond 64 bits are read as floats.
  }
  number.kind = Number::Kind::Float;
  // from_chars reads the whole span, sign included, so the float keeps the text's sign.
  const auto [end, ec] = std::from_chars(first, last, number.f);
  if (ec == std::errc::result_out_of_range) {
    // Too large is an error; too small rounds to zero, keeping the sign.
    if (decimal_order(std::string_view(first, static_cast<std::size_t>(last - first))) >= 0) {
      fail("number out of range");
    }
    number.f = negative ? -0.0 : 0.0;
  }
  return number;
}

void Reader::skip_number() {
  if (current() == '-') ++pos_;
  if (at_end()) fail_after(text_.size(), "invalid number");
  const char first = current();
  // The first character is consumed before it is checked so that fail, at the last consumed
  // character, points at it; the exponent's first digit below works the same way.
  ++pos_;
  if (first == '0') {
    if (!at_end() && is_digit(current())) fail_at_next("invalid number");
  } else if (is_digit(first)) {
    while (!at_end() && is_digit(current())) ++pos_;
  } else {
    fail("invalid number");
  }
  if (!at_end() && current() == '.') {
    ++pos_;
    if (at_end() || !is_digit(current())) fail_at_next("invalid number");
    while (!at_end() && is_digit(current())) ++pos_;
  }
  if (!at_end() && (current() == 'e' || current() == 'E')) {
    ++pos_;
    if (!at_end() && (current() == '+' || current() == '-')) ++pos_;
    if (at_end()) fail_after(text_.size(), "invalid number");
    const char digit = current();
    ++pos_;
    if (!is_digit(digit)) fail("invalid number");
    while (!at_end() && is_digit(current())) ++pos_;
  }
}

unsigned Reader::parse_hex4() {
  // All four digits must be present before any is read, so a short escape at the end of the text
  // is an end-of-file error.
  if (pos_ + 4 > text_.size()) fail_after(text_.size(), "EOF while parsing a string");
  unsigned value = 0;
  for (int i = 0; i < 4; ++i) {
    const int digit = hex_value(current());
    ++pos_;
    if (digit < 0) fail("invalid escape");
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return value;
}

// Reads the rest of a string after its opening quote; `out` may be null to skip.
void Reader::parse_string_into(std::string* out) {
  for (;;) {
    const std::size_t run = pos_;
    // A run of ordinary bytes is appended in one call; bytes of 0x80 and above pass through as
    // they are.
    while (!at_end() && current() != '"' && current() != '\\' && static_cast<unsigned char>(current()) >= 0x20) {
      ++pos_;
    }
    if (out != nullptr) out->append(text_.data() + run, pos_ - run);
    if (at_end()) fail_after(text_.size(), "EOF while parsing a string");
    const char c = current();
    ++pos_;
    if (c == '"') return;
    if (c != '\\') fail("control character (\\u0000-\\u001F) found while parsing a string");
    if (at_end()) fail_after(text_.size(), "EOF while parsing a string");
    const char escape = current();
    ++pos_;
    char plain = 0;
    switch (escape) {
      case '"': plain = '"'; break;
      case '\\': plain = '\\'; break;
      case '/': plain = '/'; break;
      case 'b': plain = '\b'; break;
      case 'f': plain = '\f'; break;
      case 'n': plain = '\n'; break;
      case 'r': plain = '\r'; break;
      case 't': plain = '\t'; break;
      case 'u': {
        std::uint32_t code_point = parse_hex4();
        // A skipped string is only checked for its syntax: whether a lone
        // surrogate is acceptable depends on what would have read it.
        if (out == nullptr) continue;
        // A low surrogate may only follow a high one, never stand first.
        if (code_point >= 0xDC00 && code_point <= 0xDFFF) fail("lone leading surrogate in hex escape");
        if (code_point >= 0xD800 && code_point <= 0xDBFF) {
          for (const char expected : {'\\', 'u'}) {
            if (at_end()) fail_after(text_.size(), "EOF while parsing a string");
            const bool matches = current() == expected;
            ++pos_;
            if (!matches) fail("unexpected end of hex escape");
          }
          const std::uint32_t low = parse_hex4();
          if (low < 0xDC00 || low > 0xDFFF) fail("lone leading surrogate in hex escape");
          code_point = (((code_point - 0xD800) << 10) | (low - 0xDC00)) + 0x10000;
        }
        utf8::append(*out, code_point);
        continue;
      }
      default: fail("invalid escape");
    }
    if (out != nullptr) *out += plain;
  }
}

// Scalars are consumed whole, so the invalid-type error that follows stands at the value's last
// character.
std::string Reader::describe_next() {
  switch (peek()) {
    case Kind::Null:
      ++pos_;
      parse_ident("ull");
      return "null";
    case Kind::Bool: {
      const bool value = current() == 't';
      ++pos_;
      parse_ident(value ? "rue" : "alse");
      return value ? "boolean `true`" : "boolean `false`";
    }
    case Kind::Number: {
      const Number n = parse_number();
      switch (n.kind) {
        // A number is described in the kind parse_number gave it, so "-0" or "1.0" is shown as a
        // floating point.
        case Number::Kind::Unsigned: return "integer `" + std::to_string(n.u) + "`";
        case Number::Kind::Signed: return "integer `" + std::to_string(n.i) + "`";
        case Number::Kind::Float: return "floating point `" + plain_decimal(n.f) + "`";
      }
      return {};
    }
    case Kind::String: {
      ++pos_;
      std::string text;
      parse_string_into(&text);
      return "string " + logging::debug_quoted(text);
    }
    // The bracket is not consumed: such an error stands before it.
    case Kind::Array: return "sequence";
    case Kind::Object: return "map";
    case Kind::End: fail_after(text_.size(), "EOF while parsing a value");
    case Kind::Other: fail_at_next("expected value");
  }
  return {};
}

void Reader::invalid_type(std::string_view expected) {
  const std::string found = describe_next();
  fail("invalid type: " + found + ", expected " + std::string(expected));
}

bool Reader::read_bool() {
  if (peek() != Kind::Bool) invalid_type("a boolean");
  const bool value = current() == 't';
  ++pos_;
  parse_ident(value ? "rue" : "alse");
  return value;
}

// Unsigned values are checked only against max and Signed ones only against min, because
// parse_number makes only negative numbers Signed. Any float is refused, even 1.0.
std::int64_t Reader::read_signed(std::string_view expected, std::int64_t min, std::int64_t max) {
  if (peek() != Kind::Number) invalid_type(expected);
  const Number n = parse_number();
  switch (n.kind) {
    case Number::Kind::Unsigned:
      if (n.u > static_cast<std::uint64_t>(max)) {
        fail("invalid value: integer `" + std::to_string(n.u) + "`, expected " + std::string(expected));
      }
      return static_cast<std::int64_t>(n.u);
    case Number::Kind::Signed:
      if (n.i < min) {
        fail("invalid value: integer `" + std::to_string(n.i) + "`, expected " + std::string(expected));
      }
      return n.i;
    case Number::Kind::Float: break;
  }
  fail("invalid type: floating point `" + plain_decimal(n.f) + "`, expected " + std::string(expected));
}

// Every Signed number is negative, so each one is refused; "-0" is a float and gets the
// invalid-type message.
std::uint64_t Reader::read_unsigned(std::string_view expected, std::uint64_t max) {
  if (peek() != Kind::Number) invalid_type(expected);
  const Number n = parse_number();
  switch (n.kind) {
    case Number::Kind::Unsigned:
      if (n.u > max) {
        fail("invalid value: integer `" + std::to_string(n.u) + "`, expected " + std::string(expected));
      }
      return n.u;
    case Number::Kind::Signed:
      fail("invalid value: integer `" + std::to_string(n.i) + "`, expected " + std::string(expected));
    case Number::Kind::Float: break;
  }
  fail("invalid type: floating point `" + plain_decimal(n.f) + "`, expected " + std::string(expected));
}

// Integers are converted to double, so those beyond 2^53 may round; `expected` only names the type
// when the next value is not a number.
double Reader::read_f64(std::string_view expected) {
  if (peek() != Kind::Number) invalid_type(expected);
  const Number n = parse_number();
  switch (n.kind) {
    case Number::Kind::Unsigned: return static_cast<double>(n.u);
    case Number::Kind::Signed: return static_cast<double>(n.i);
    case Number::Kind::Float: return n.f;
  }
  return 0;
}

std::string Reader::read_string() {
  if (peek() != Kind::String) invalid_type("a string");
  ++pos_;
  std::string text;
  parse_string_into(&text);
  return text;
}

bool Reader::read_null() {
  if (peek() != Kind::Null) return false;
  ++pos_;
  parse_ident("ull");
  return true;
}

// depth_ is raised before the check, so the 128th open level fails. The flag is cleared by the
// level's first next_element or next_member call, before any content is read, so one flag serves
// every level: a closed nested level leaves it false, as its outer level needs.
void Reader::enter() {
  if (++depth_ > max_depth) fail("recursion limit exceeded");
  first_in_level_ = true;
}

void Reader::begin_array(std::string_view expected) {
  if (peek() != Kind::Array) invalid_type(expected);
  ++pos_;
  enter();
}

// Example: "[]" returns false at once, and "[1,]" fails at the ']' after the comma. A stray first
// comma, as in "[,1]", is left for the element's own read to refuse.
bool Reader::next_element() {
  skip_whitespace();
  if (at_end()) fail_after(text_.size(), "EOF while parsing a list");
  const bool first = first_in_level_;
  first_in_level_ = false;
  if (current() == ']') {
    ++pos_;
    leave();
    return false;
  }
  if (first) return true;
  if (current() != ',') fail_at_next("expected `,` or `]`");
  ++pos_;
  skip_whitespace();
  if (at_end()) fail_after(text_.size(), "EOF while parsing a value");
  if (current() == ']') fail_at_next("trailing comma");
  return true;
}

void Reader::begin_object(std::string_view expected) {
  if (peek() != Kind::Object) invalid_type(expected);
  ++pos_;
  enter();
}

bool Reader::next_member(std::string& key) {
  skip_whitespace();
  if (at_end()) fail_after(text_.size(), "EOF while parsing an object");
  const bool first = first_in_level_;
  first_in_level_ = false;
  if (current() == '}') {
    ++pos_;
    leave();
    return false;
  }
  if (!first) {
    if (current() != ',') fail_at_next("expected `,` or `}`");
    ++pos_;
    skip_whitespace();
    if (at_end()) fail_after(text_.size(), "EOF while parsing a value");
    if (current() == '}') fail_at_next("trailing comma");
  }
  if (current() != '"') fail_at_next("key must be a string");
  ++pos_;
  key.clear();
  parse_string_into(&key);
  skip_whitespace();
  // fail_at_key reports here, after the key and its trailing whitespace, so a duplicate key is
  // shown before its colon.
  key_end_ = pos_;
  return true;
}

void Reader::colon() {
  skip_whitespace();
  if (at_end()) fail_after(text_.size(), "EOF while parsing an object");
  if (current() != ':') fail_at_next("expected `:`");
  ++pos_;
}

bool Reader::next_key(std::string& key) {
  if (!next_member(key)) return false;
  colon();
  return true;
}

// Example for two fields: "[1,2,]" fails as a trailing comma at the ']', and "[1,2,3]" as trailing
// characters at the 3.
void Reader::end_fixed_array() {
  skip_whitespace();
  if (at_end()) fail_after(text_.size(), "EOF while parsing a list");
  if (current() == ']') {
    ++pos_;
    leave();
    return;
  }
  if (current() == ',') {
    ++pos_;
    skip_whitespace();
    if (!at_end() && current() == ']') fail_at_next("trailing comma");
  }
  fail_at_next("trailing characters");
}

void Reader::skip_value() {
  // An explicit stack of open brackets: a peer's deeply nested member is
  // skipped in constant stack space, however deep it goes. A skipped value only
  // has to be well-formed: a comma before a closing bracket is met where a value
  // or a key should follow ("expected value", "key must be a string").
  std::string open;
  for (;;) {
    skip_whitespace();
    if (at_end()) fail_after(text_.size(), "EOF while parsing a value");
    const char c = current();
    // Just inside a new bracket a comma is refused but the closing bracket is accepted, so "[]"
    // and "{}" pass while "[,1]" fails.
    bool opened = false;
    if (c == '[' || c == '{') {
      ++pos_;
      open.push_back(c);
      opened = true;
    } else if (c == '"') {
      ++pos_;
      parse_string_into(nullptr);
    } else if (c == 'n' || c == 't' || c == 'f') {
      ++pos_;
      parse_ident(c == 'n' ? "ull" : c == 't' ? "rue" : "alse");
    } else if (c == '-' || is_digit(c)) {
      skip_number();
    } else {
      fail_at_next("expected value");
    }
    if (open.empty()) return;
    // After a value, or just inside a new bracket: close what is finished, then
    // find where the next value (or key) starts.
    bool accept_comma = !opened;
    for (;;) {
      skip_whitespace();
      const bool list = open.back() == '[';
      if (at_end()) fail_after(text_.size(), list ? "EOF while parsing a list" : "EOF while parsing an object");
      if (accept_comma && current() == ',') {
        ++pos_;
        break;
      }
      // Each closing bracket pops one level, and after it only a comma or another closing bracket
      // may follow. Example "[1,[]]": the comma after 1 leads to the inner '[', whose ']' and then
      // the outer ']' close both levels.
      if (current() == (list ? ']' : '}')) {
        ++pos_;
        open.pop_back();
        if (open.empty()) return;
        accept_comma = true;
        continue;
      }
      if (accept_comma) fail_at_next(list ? "expected `,` or `]`" : "expected `,` or `}`");
      break;
    }
    // In an object, after a comma or an opening brace, a key and a colon come before the value.
    if (open.back() == '{') {
      skip_whitespace();
      if (at_end()) fail_after(text_.size(), "EOF while parsing an object");
      if (current() != '"') fail_at_next("key must be a string");
      ++pos_;
      parse_string_into(nullptr);
      skip_whitespace();
      if (at_end()) fail_after(text_.size(), "EOF while parsing an object");
      if (current() != ':') fail_at_next("expected `:`");
      ++pos_;
    }
  }
}

void Reader::finish() {
  skip_whitespace();
  if (!at_end()) fail_at_next("trailing characters");
}

}  // namespace json
