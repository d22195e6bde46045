#include "json/number_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

namespace json {
namespace {

// Shortest round-trip digits and the decimal exponent of the first digit.
// Runs for every number of every game-log line: no allocation.
struct Decimal {
  char digits[32];
  int size = 0;
  int exponent = 0;

  std::string_view view() const { return {digits, static_cast<std::size_t>(size)}; }
};

template <typename F>
Decimal shortest(F magnitude) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  const char* p = buffer;  // d[.ddd]e[+-]XX
  Decimal d;
  for (; p != end && *p != 'e'; ++p) {
    if (*p != '.') d.digits[d.size++] = *p;
  }
  ++p;  // 'e'
  const bool negative = *p == '-';
  ++p;  // the sign is always there
  int exponent = 0;
  for (; p != end; ++p) exponent = exponent * 10 + (*p - '0');
  d.exponent = negative ? -exponent : exponent;
  while (d.size > 1 && d.digits[d.size - 1] == '0') --d.size;
  return d;
}

// A whole number below 2^(mantissa digits) is its own shortest round-trip form:
// every shorter decimal lies at least 1 away, farther than the half-unit that
// still reads back to it. About half the numbers of a game log are such (radii,
// a grounded robot's height, speeds at rest): they skip the digit search.
template <typename F>
char* write_whole(char* at, F magnitude) {
  at = std::to_chars(at, at + 20, static_cast<std::uint64_t>(magnitude)).ptr;
  *at++ = '.';
  *at++ = '0';
  return at;
}

char* write_zeros(char* at, int count) {
  for (int i = 0; i < count; ++i) *at++ = '0';
  return at;
}

char* write_run(char* at, const char* from, int count) {
  std::memcpy(at, from, static_cast<std::size_t>(count));
  return at + count;
}

template <typename F>
char* write_float(char* at, F value) {
  if (!std::isfinite(value)) {
    std::memcpy(at, "null", 4);
    return at + 4;
  }
  if (std::signbit(value)) *at++ = '-';
  const F magnitude = std::fabs(value);
  constexpr F whole_limit = static_cast<F>(std::uint64_t{1} << std::numeric_limits<F>::digits);
  if (magnitude < whole_limit && static_cast<F>(static_cast<std::uint64_t>(magnitude)) == magnitude) {
    return write_whole(at, magnitude);
  }
  // The shortest digits as d[.ddd]e[+-]X..., laid out anew from there.
  char buffer[40];
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific).ptr;
  const char* e_at = end - 1;
  while (*e_at != 'e') --e_at;
  int e = 0;
  for (const char* p = e_at + 2; p != end; ++p) e = e * 10 + (*p - '0');
  if (e_at[1] == '-') e = -e;
  const char first = buffer[0];
  const char* rest = buffer + 2;  // the digits after the first
  int more = e_at > buffer + 1 ? static_cast<int>(e_at - rest) : 0;
  while (more > 0 && rest[more - 1] == '0') --more;
  const int n = more + 1;
  if (e >= 0 && e <= 15) {
    *at++ = first;
    if (n <= e + 1) {
      at = write_run(at, rest, more);
      at = write_zeros(at, e + 1 - n);
      *at++ = '.';
      *at++ = '0';
    } else {
      at = write_run(at, rest, e);
      *at++ = '.';
      at = write_run(at, rest + e, more - e);
    }
  } else if (e >= -5 && e <= -1) {
    *at++ = '0';
    *at++ = '.';
    at = write_zeros(at, -e - 1);
    *at++ = first;
    at = write_run(at, rest, more);
  } else {
    *at++ = first;
    if (more > 0) {
      *at++ = '.';
      at = write_run(at, rest, more);
    }
    *at++ = 'e';
    at = std::to_chars(at, at + 8, e).ptr;
  }
  return at;
}

}  // namespace

char* write_f64(char* at, double value) { return write_float(at, value); }

char* write_f32(char* at, float value) { return write_float(at, value); }

void append_f64(std::string& out, double value) {
  char text[max_float_text];
  out.append(text, write_f64(text, value));
}

void append_f32(std::string& out, float value) {
  char text[max_float_text];
  out.append(text, write_f32(text, value));
}

std::string plain_decimal(double value) {
  std::string out;
  if (std::isnan(value)) return "NaN";
  if (std::signbit(value)) out += '-';
  const double magnitude = std::fabs(value);
  if (std::isinf(magnitude)) return out + "inf";
  if (magnitude == 0) return out + "0";
  const Decimal d = shortest(magnitude);
  const int n = d.size;
  const int e = d.exponent;
  const std::string_view digits = d.view();
  if (e >= 0) {
    if (n <= e + 1) {
      out += digits;
      out.append(static_cast<std::size_t>(e + 1 - n), '0');
    } else {
      out += digits.substr(0, static_cast<std::size_t>(e + 1));
      out += '.';
      out += digits.substr(static_cast<std::size_t>(e + 1));
    }
  } else {
    out += "0.";
    out.append(static_cast<std::size_t>(-e - 1), '0');
    out += digits;
  }
  return out;
}

}  // namespace json
