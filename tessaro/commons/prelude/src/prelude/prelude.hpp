#pragma once
// Generic minimum, maximum and clamping over any partially ordered type. Each
// takes its arguments by value and returns one of them unchanged; which one on a
// tie or an undefined comparison (NaN) is fixed, because callers rely on it: the
// arena distance field keeps the later of two equally near surfaces, and the tick
// writes `min(100, nitro + amount)` so that a NaN amount stays NaN.
// Only `<` is used, so a record ordered by a key needs just that operator.
#include <utility>

namespace prelude {

// a if a < b, else b (b on a tie or NaN).
template <typename T>
constexpr T min(T a, T b) {
  return a < b ? a : b;
}

// b if b > a, else a (a on a tie or NaN).
template <typename T>
constexpr T max(T a, T b) {
  return a < b ? b : a;
}

// lo if x < lo, else hi if hi < x, else x (a NaN x comes back unchanged).
template <typename T>
constexpr T clamp(T x, T lo, T hi) {
  if (x < lo) return lo;
  if (hi < x) return hi;
  return x;
}

template <typename T>
constexpr T clamp_abs(T x, T m) {
  return prelude::clamp(x, T(-m), m);
}

// (a, b) if a < b, else (b, a).
template <typename T>
constexpr std::pair<T, T> min_max(T a, T b) {
  if (a < b) return {a, b};
  return {b, a};
}

// A value-initialised object of whatever type it is converted to, for
// `Options options = prelude::default_value();` without naming the type twice.
struct DefaultValue {
  template <typename T>
  constexpr operator T() const {
    return T{};
  }
};

constexpr DefaultValue default_value() { return {}; }

}  // namespace prelude
