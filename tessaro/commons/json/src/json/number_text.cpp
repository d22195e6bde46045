#include "json/number_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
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

template <typename F>
void append_float(std::string& out, F value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char text[64];
  char* o = text;
  if (std::signbit(value)) *o++ = '-';
  const F magnitude = std::fabs(value);
  if (magnitude == 0) {
    out.append(text, o);
    out += "0.0";
    return;
  }
  const Decimal d = shortest(magnitude);
  const int n = d.size;
  const int e = d.exponent;
  const auto put = [&](const char* from, int count) {
    for (int i = 0; i < count; ++i) *o++ = from[i];
  };
  const auto zeros = [&](int count) {
    for (int i = 0; i < count; ++i) *o++ = '0';
  };
  if (e >= 0 && e <= 15) {
    if (n <= e + 1) {
      put(d.digits, n);
      zeros(e + 1 - n);
      *o++ = '.';
      *o++ = '0';
    } else {
      put(d.digits, e + 1);
      *o++ = '.';
      put(d.digits + e + 1, n - e - 1);
    }
  } else if (e >= -5 && e <= -1) {
    *o++ = '0';
    *o++ = '.';
    zeros(-e - 1);
    put(d.digits, n);
  } else {
    *o++ = d.digits[0];
    if (n > 1) {
      *o++ = '.';
      put(d.digits + 1, n - 1);
    }
    *o++ = 'e';
    o = std::to_chars(o, text + sizeof text, e).ptr;
  }
  out.append(text, o);
}

}  // namespace

void append_f64(std::string& out, double value) { append_float(out, value); }

void append_f32(std::string& out, float value) { append_float(out, value); }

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
