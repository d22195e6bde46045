#include "schematic_renderer/custom_rendering/custom.hpp"

#include "utf8/utf8.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace rovanta_schematic_renderer::custom_rendering {
namespace {

// Thrown inside the reader only; `read_customs` turns it into "no list".
struct Unreadable {};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::array<std::string_view, 8> sphere_members = {"x", "y", "z", "radius", "r", "g", "b", "a"};
constexpr std::array<std::string_view, 11> line_members = {"x1", "y1", "z1", "x2",  "y2", "z2",
                                                           "width", "r", "g", "b", "a"};

// Strict JSON (RFC 8259) for exactly the debug-shape form, without recursion:
// the only open-ended nesting, inside skipped members, is walked with a counter.
class Reader {
 public:
  Reader(std::string_view text, std::size_t keep) : text_(text), keep_(keep) {}

  CustomList read() {
    CustomList list;
    skip_whitespace();
    expect('[');
    enter();
    skip_whitespace();
    if (peek() == ']') {
      ++pos_;
    } else {
      for (;;) {
        read_record(list);
        skip_whitespace();
        const char c = next();
        if (c == ']') break;
        if (c != ',') throw Unreadable{};
      }
    }
    skip_whitespace();
    if (pos_ != text_.size()) throw Unreadable{};
    return list;
  }

 private:
  bool at_end() const { return pos_ >= text_.size(); }
  char peek() const { return at_end() ? '\0' : text_[pos_]; }
  char next() {
    if (at_end()) throw Unreadable{};
    return text_[pos_++];
  }
  void expect(char c) {
    if (next() != c) throw Unreadable{};
  }
  void skip_whitespace() {
    while (!at_end()) {
      const char c = text_[pos_];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
      ++pos_;
    }
  }
  void enter() {
    if (++depth_ > max_depth) throw Unreadable{};
  }
  void leave() { --depth_; }

  // {"Sphere": ...} | {"Text": "..."} | {"Line": ...}: exactly one member.
  void read_record(CustomList& list) {
    skip_whitespace();
    expect('{');
    enter();
    skip_whitespace();
    expect('"');
    std::string name;
    read_string(&name, true);
    skip_whitespace();
    expect(':');
    skip_whitespace();
    const bool kept = list.total < keep_;
    if (name == "Sphere") {
      const auto v = read_numbers(sphere_members);
      if (kept) list.records.emplace_back(Sphere{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]});
    } else if (name == "Line") {
      const auto v = read_numbers(line_members);
      if (kept) list.records.emplace_back(Line{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]});
    } else if (name == "Text") {
      expect('"');
      if (kept) {
        Text text;
        read_string(&text.text, true);
        list.records.emplace_back(std::move(text));
      } else {
        read_string(nullptr, true);  // dropped, but held to the same rules
      }
    } else {
      throw Unreadable{};
    }
    skip_whitespace();
    expect('}');
    leave();
    ++list.total;
  }

  // The payload as an object of the named members (any order, each once, others
  // skipped) or as an array of exactly that many numbers in order.
  template <std::size_t N>
  std::array<float, N> read_numbers(const std::array<std::string_view, N>& names) {
    std::array<float, N> values{};
    const char open = next();
    enter();
    skip_whitespace();
    if (open == '[') {
      for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) {
          skip_whitespace();
          expect(',');
          skip_whitespace();
        }
        values[i] = read_number();
      }
      skip_whitespace();
      expect(']');
    } else if (open == '{') {
      std::array<bool, N> seen{};
      if (peek() == '}') {
        ++pos_;
      } else {
        std::string key;
        for (;;) {
          skip_whitespace();
          expect('"');
          key.clear();
          read_string(&key, true);
          skip_whitespace();
          expect(':');
          skip_whitespace();
          std::size_t index = N;
          for (std::size_t i = 0; i < N; ++i) {
            if (names[i] == key) index = i;
          }
          if (index == N) {
            skip_value();
          } else {
            if (seen[index]) throw Unreadable{};
            seen[index] = true;
            values[index] = read_number();
          }
          skip_whitespace();
          const char c = next();
          if (c == '}') break;
          if (c != ',') throw Unreadable{};
        }
      }
      for (bool s : seen) {
        if (!s) throw Unreadable{};
      }
    } else {
      throw Unreadable{};
    }
    leave();
    return values;
  }

  // The end of the number starting at pos_; checks the RFC 8259 grammar.
  std::size_t scan_number() {
    std::size_t p = pos_;
    auto digit_at = [&](std::size_t i) { return i < text_.size() && is_digit(text_[i]); };
    if (p < text_.size() && text_[p] == '-') ++p;
    if (!digit_at(p)) throw Unreadable{};
    if (text_[p] == '0') {
      ++p;
    } else {
      while (digit_at(p)) ++p;
    }
    if (p < text_.size() && text_[p] == '.') {
      ++p;
      if (!digit_at(p)) throw Unreadable{};
      while (digit_at(p)) ++p;
    }
    if (p < text_.size() && (text_[p] == 'e' || text_[p] == 'E')) {
      ++p;
      if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) ++p;
      if (!digit_at(p)) throw Unreadable{};
      while (digit_at(p)) ++p;
    }
    return p;
  }

  // A number read as double precision, then rounded to single: like every
  // other number this system reads, too large for a double is an error and too
  // small is a signed zero; beyond the single-precision range it is infinite.
  float read_number() {
    const std::size_t end = scan_number();
    const char* first = text_.data() + pos_;
    const char* last = text_.data() + end;
    const bool negative = *first == '-';
    double value = 0;
    const auto result = std::from_chars(first, last, value);
    if (result.ec == std::errc::result_out_of_range) {
      if (!tiny(std::string_view(first, static_cast<std::size_t>(last - first)))) throw Unreadable{};
      value = negative ? -0.0 : 0.0;
    } else if (result.ec != std::errc{} || result.ptr != last) {
      throw Unreadable{};
    }
    pos_ = end;
    // Beyond the largest single, round to nearest as the hardware would: up to
    // half a unit in the last place above it stays finite, from there on it is
    // infinite (spelled out because the plain conversion is undefined there).
    constexpr double max = std::numeric_limits<float>::max();
    if (std::abs(value) > max) {
      const bool finite = std::abs(value) < max + std::ldexp(1.0, 103);
      const float magnitude = finite ? std::numeric_limits<float>::max() : std::numeric_limits<float>::infinity();
      return value > 0 ? magnitude : -magnitude;
    }
    return static_cast<float>(value);
  }

  // Whether an out-of-range number is too small (its first significant digit
  // lies below the decimal point) rather than too large.
  static bool tiny(std::string_view number) {
    std::size_t i = number.starts_with('-') ? 1 : 0;
    long order = 0;
    bool found = false;
    long integer_digits = 0;
    for (; i < number.size() && is_digit(number[i]); ++i) {
      if (number[i] != '0' || found) {
        found = true;
        ++integer_digits;
      }
    }
    if (found) order = integer_digits - 1;
    if (i < number.size() && number[i] == '.') {
      long zeros = 0;
      for (++i; i < number.size() && is_digit(number[i]); ++i) {
        if (found) continue;
        if (number[i] == '0') {
          ++zeros;
        } else {
          found = true;
          order = -(zeros + 1);
        }
      }
    }
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
      ++i;
      const bool negative = i < number.size() && number[i] == '-';
      if (i < number.size() && (number[i] == '-' || number[i] == '+')) ++i;
      long exponent = 0;
      for (; i < number.size(); ++i) exponent = std::min(exponent * 10 + (number[i] - '0'), 100000L);
      order += negative ? -exponent : exponent;
    }
    return order < 0;
  }

  unsigned read_hex4() {
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = hex_value(next());
      if (digit < 0) throw Unreadable{};
      value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
  }

  // The rest of a string after its opening quote, its escapes decoded into
  // `out` when given. A string that is read (`pairs`) must write every
  // surrogate as a proper pair; a skipped member's string only has to follow
  // the grammar. Bytes pass unchanged: the font shows invalid UTF-8 as
  // replacement glyphs.
  void read_string(std::string* out, bool pairs) {
    for (;;) {
      const std::size_t run = pos_;
      while (!at_end() && text_[pos_] != '"' && text_[pos_] != '\\' &&
             static_cast<unsigned char>(text_[pos_]) >= 0x20) {
        ++pos_;
      }
      if (out != nullptr) out->append(text_.data() + run, pos_ - run);
      const char c = next();
      if (c == '"') return;
      if (c != '\\') throw Unreadable{};  // a control character
      const char escape = next();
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
          std::uint32_t code_point = read_hex4();
          if (!pairs) continue;
          if (code_point >= 0xDC00 && code_point <= 0xDFFF) throw Unreadable{};
          if (code_point >= 0xD800 && code_point <= 0xDBFF) {
            expect('\\');
            expect('u');
            const std::uint32_t low = read_hex4();
            if (low < 0xDC00 || low > 0xDFFF) throw Unreadable{};
            code_point = (((code_point - 0xD800) << 10) | (low - 0xDC00)) + 0x10000;
          }
          if (out != nullptr) utf8::append(*out, code_point);
          continue;
        }
        default: throw Unreadable{};
      }
      if (out != nullptr) *out += plain;
    }
  }

  void read_literal(std::string_view word) {
    for (char c : word) expect(c);
  }

  // One value of any shape, walked with a stack of open brackets so that the
  // depth limit, not the call stack, bounds how deep it may go.
  void skip_value() {
    std::string open;
    const std::size_t base = depth_;
    for (;;) {
      skip_whitespace();
      const char c = peek();
      bool opened = false;
      switch (c) {
        case '[':
        case '{':
          ++pos_;
          open += c;
          if (base + open.size() > max_depth) throw Unreadable{};
          opened = true;
          skip_whitespace();
          if (peek() == (c == '[' ? ']' : '}')) {
            ++pos_;
            open.pop_back();
            opened = false;
          } else if (c == '{') {
            expect('"');
            read_string(nullptr, false);
            skip_whitespace();
            expect(':');
          }
          break;
        case '"':
          ++pos_;
          read_string(nullptr, false);
          break;
        case 't': read_literal("true"); break;
        case 'f': read_literal("false"); break;
        case 'n': read_literal("null"); break;
        default: pos_ = scan_number(); break;
      }
      if (opened) continue;
      // After a complete value: close brackets or move to the next element.
      for (;;) {
        if (open.empty()) return;
        skip_whitespace();
        const char after = next();
        const char close = open.back() == '[' ? ']' : '}';
        if (after == close) {
          open.pop_back();
          continue;
        }
        if (after != ',') throw Unreadable{};
        if (open.back() == '{') {
          skip_whitespace();
          expect('"');
          read_string(nullptr, false);
          skip_whitespace();
          expect(':');
        }
        break;
      }
    }
  }

  std::string_view text_;
  std::size_t keep_;
  std::size_t pos_ = 0;
  std::size_t depth_ = 0;
};

}  // namespace

std::optional<CustomList> read_customs(std::string_view text, std::size_t keep) {
  try {
    return Reader(text, keep).read();
  } catch (const Unreadable&) {
    return std::nullopt;
  }
}

}  // namespace rovanta_schematic_renderer::custom_rendering
