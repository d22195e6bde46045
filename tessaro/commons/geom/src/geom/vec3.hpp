#pragma once
// Three-component vector: f64 in the game model, f32 in graphics. The order of
// every sum is fixed (left to right) because the model must agree bit for bit.
#include "geom/debug_text.hpp"
#include "json/record.hpp"

#include <cmath>
#include <fmt/format.h>
#include <type_traits>
#include <utility>

namespace geom {

// Declared ahead because extend returns Vec4<T> before vec4.hpp is included at the bottom.
template <typename T>
struct Vec4;

template <typename T>
struct Vec3 {
  T x;
  T y;
  T z;

  constexpr bool operator==(const Vec3&) const = default;

  // For element types narrower than int the sum is computed in int, and the T(...) cast narrows it
  // back, so the result stays a Vec3<T>.
  constexpr Vec3 operator+(const Vec3& b) const { return {T(x + b.x), T(y + b.y), T(z + b.z)}; }
  constexpr Vec3 operator-(const Vec3& b) const { return {T(x - b.x), T(y - b.y), T(z - b.z)}; }
  constexpr Vec3 operator-() const { return {T(-x), T(-y), T(-z)}; }
  constexpr Vec3 operator*(std::type_identity_t<T> s) const { return {T(x * s), T(y * s), T(z * s)}; }
  constexpr Vec3 operator/(std::type_identity_t<T> s) const { return {T(x / s), T(y / s), T(z / s)}; }
  constexpr Vec3& operator+=(const Vec3& b) {
    x += b.x;
    y += b.y;
    z += b.z;
    return *this;
  }
  constexpr Vec3& operator-=(const Vec3& b) {
    x -= b.x;
    y -= b.y;
    z -= b.z;
    return *this;
  }
  constexpr Vec3& operator*=(std::type_identity_t<T> s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }

  // sqrt((x*x + y*y) + z*z)
  T len() const { return static_cast<T>(std::sqrt(x * x + y * y + z * z)); }
  // No guard: a zero vector gives NaN components.
  Vec3 normalize() const {
    const T l = len();
    return {x / l, y / l, z / l};
  }
  // Shortens to max_len when longer; a NaN length leaves the vector unchanged.
  Vec3 clamp(T max_len) const {
    const T l = len();
    // Each component is computed as (c * max_len) / l, left to right: (3, 4, 0) with max_len 2.5
    // has l = 5 and gives (1.5, 2, 0). A length equal to max_len fails the test and is returned
    // unchanged.
    if (max_len < l) return {x * max_len / l, y * max_len / l, z * max_len / l};
    return *this;
  }
  constexpr Vec4<T> extend(T w) const { return {x, y, z, w}; }
  template <typename F>
  constexpr auto map(F&& f) const -> Vec3<std::invoke_result_t<F&, const T&>> {
    // f is called on x, y, z in that order; the result's element type is whatever f returns, so a
    // u64 vector can become a float one.
    return {f(x), f(y), f(z)};
  }
};

template <typename T>
constexpr Vec3<T> vec3(T x, T y, T z) {
  return {x, y, z};
}

// (a.x*b.x + a.y*b.y) + a.z*b.z
template <typename T>
constexpr T dot(const Vec3<T>& a, const Vec3<T>& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Right-handed.
template <typename T>
constexpr Vec3<T> cross(const Vec3<T>& a, const Vec3<T>& b) {
  // Example: (1,0,0) × (0,1,0) = (0·0−0·1, 0·0−1·0, 1·1−0·0) = (0,0,1).
  return {T(a.y * b.z - a.z * b.y), T(a.z * b.x - a.x * b.z), T(a.x * b.y - a.y * b.x)};
}

// The scalar's type is not deduced, so T comes from v alone and a literal such as 2 converts to T.
template <typename T>
constexpr Vec3<T> operator*(std::type_identity_t<T> s, const Vec3<T>& v) {
  return v * s;
}

template <typename T>
constexpr auto json_record(json::Tag<Vec3<T>>) {
  // The reader accepts an object or a three-element array; an array of any other length is
  // rejected.
  return json::record<Vec3<T>>("Vec3", json::field("x", &Vec3<T>::x), json::field("y", &Vec3<T>::y),
                               json::field("z", &Vec3<T>::z));
}

}  // namespace geom

template <typename T>
struct fmt::formatter<geom::Vec3<T>> {
  // Takes no format specification of its own.
  constexpr auto parse(fmt::format_parse_context& ctx) { return ctx.begin(); }
  template <typename Context>
  auto format(const geom::Vec3<T>& v, Context& ctx) const {
    // The text is built as a std::string first, then copied to the output, so floats get the debug
    // form, e.g. "Vec3 { x: 0.1, y: -0.0, z: 1e20 }".
    const std::string text = geom::detail::debug_record("Vec3", std::pair{"x", v.x}, std::pair{"y", v.y},
                                                        std::pair{"z", v.z});
    return fmt::format_to(ctx.out(), "{}", text);
  }
};

#include "geom/vec4.hpp"
