#include "json/number_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace json {
namespace {

// Shortest round-trip digits and the decimal exponent of the first digit.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

template <typename F>
Decimal shortest(F magnitude) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  std::string_view text(buffer, end - buffer);  // d[.ddd]e[+-]XX
  const auto e = text.find('e');
  Decimal d;
  for (char c : text.substr(0, e)) {
    if (c != '.') d.digits += c;
  }
  d.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

template <typename F>
void append_float(std::string& out, F value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  if (std::signbit(value)) out += '-';
  const F magnitude = std::fabs(value);
  if (magnitude == 0) {
    out += "0.0";
    return;
  }
  const Decimal d = shortest(magnitude);
  const int n = static_cast<int>(d.digits.size());
  const int e = d.exponent;
  if (e >= 0 && e <= 15) {
    if (n <= e + 1) {
      out += d.digits;
      out.append(static_cast<std::size_t>(e + 1 - n), '0');
      out += ".0";
    } else {
      out.append(d.digits, 0, static_cast<std::size_t>(e + 1));
      out += '.';
      out.append(d.digits, static_cast<std::size_t>(e + 1));
    }
  } else if (e >= -5 && e <= -1) {
    out += "0.";
    out.append(static_cast<std::size_t>(-e - 1), '0');
    out += d.digits;
  } else {
    out += d.digits[0];
    if (n > 1) {
      out += '.';
      out.append(d.digits, 1);
    }
    out += 'e';
    out += std::to_string(e);
  }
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
  const int n = static_cast<int>(d.digits.size());
  const int e = d.exponent;
  if (e >= 0) {
    if (n <= e + 1) {
      out += d.digits;
      out.append(static_cast<std::size_t>(e + 1 - n), '0');
    } else {
      out.append(d.digits, 0, static_cast<std::size_t>(e + 1));
      out += '.';
      out.append(d.digits, static_cast<std::size_t>(e + 1));
    }
  } else {
    out += "0.";
    out.append(static_cast<std::size_t>(-e - 1), '0');
    out += d.digits;
  }
  return out;
}

}  // namespace json
