#pragma once
// Debug text of vector components: floats in their shortest round-trip form with
// a decimal point (10.0, 20.5), integers as plain digits.
#include "json/number_text.hpp"

#include <cmath>
#include <string>
#include <type_traits>

namespace geom::detail {

template <typename T>
void append_debug(std::string& out, T value) {
  if constexpr (std::is_floating_point_v<T>) {
    if (std::isnan(value)) {
      out += "NaN";
    } else if (std::isinf(value)) {
      out += value < 0 ? "-inf" : "inf";
    } else if constexpr (std::is_same_v<T, float>) {
      json::append_f32(out, value);
    } else {
      json::append_f64(out, static_cast<double>(value));
    }
  } else {
    out += std::to_string(value);
  }
}

// "Name { a: 1.0, b: 2.0 }" from alternating field names and values.
template <typename... Pairs>
std::string debug_record(std::string_view name, const Pairs&... pairs) {
  std::string out(name);
  out += " { ";
  bool first = true;
  (
      [&] {
        if (!first) out += ", ";
        first = false;
        out += pairs.first;
        out += ": ";
        append_debug(out, pairs.second);
      }(),
      ...);
  out += " }";
  return out;
}

}  // namespace geom::detail
