#pragma once
// Two-component vector: screen and texture coordinates (f32), mouse positions
// and the model (f64), pixel sizes (u64).
#include "geom/debug_text.hpp"
#include "json/record.hpp"

#include <cmath>
#include <fmt/format.h>
#include <type_traits>
#include <utility>

namespace geom {

template <typename T>
struct Vec3;

template <typename T>
struct Vec2 {
  T x;
  T y;

  constexpr bool operator==(const Vec2&) const = default;

  constexpr Vec2 operator+(const Vec2& b) const { return {T(x + b.x), T(y + b.y)}; }
  constexpr Vec2 operator-(const Vec2& b) const { return {T(x - b.x), T(y - b.y)}; }
  constexpr Vec2 operator-() const { return {T(-x), T(-y)}; }
  constexpr Vec2 operator*(std::type_identity_t<T> s) const { return {T(x * s), T(y * s)}; }
  constexpr Vec2 operator/(std::type_identity_t<T> s) const { return {T(x / s), T(y / s)}; }
  constexpr Vec2& operator+=(const Vec2& b) {
    x += b.x;
    y += b.y;
    return *this;
  }
  constexpr Vec2& operator-=(const Vec2& b) {
    x -= b.x;
    y -= b.y;
    return *this;
  }
  constexpr Vec2& operator*=(std::type_identity_t<T> s) {
    x *= s;
    y *= s;
    return *this;
  }

  T len() const { return static_cast<T>(std::sqrt(x * x + y * y)); }
  // No guard: a zero vector gives NaN components.
  Vec2 normalize() const {
    const T l = len();
    return {x / l, y / l};
  }
  // Counter-clockwise for a positive angle in radians.
  Vec2 rotated(T angle) const {
    const T cs = std::cos(angle);
    const T sn = std::sin(angle);
    return {x * cs - y * sn, x * sn + y * cs};
  }
  // atan2(y, x), in (-pi, pi].
  T arg() const { return std::atan2(y, x); }
  constexpr Vec3<T> extend(T z) const { return {x, y, z}; }
  template <typename F>
  constexpr auto map(F&& f) const -> Vec2<std::invoke_result_t<F&, const T&>> {
    return {f(x), f(y)};
  }
};

template <typename T>
constexpr Vec2<T> vec2(T x, T y) {
  return {x, y};
}

template <typename T>
constexpr T dot(const Vec2<T>& a, const Vec2<T>& b) {
  return a.x * b.x + a.y * b.y;
}

// Scalar on the left, equal to v * s; integer products wrap as the element type does.
template <typename T>
constexpr Vec2<T> operator*(std::type_identity_t<T> s, const Vec2<T>& v) {
  return v * s;
}

template <typename T>
constexpr auto json_record(json::Tag<Vec2<T>>) {
  return json::record<Vec2<T>>("Vec2", json::field("x", &Vec2<T>::x), json::field("y", &Vec2<T>::y));
}

}  // namespace geom

template <typename T>
struct fmt::formatter<geom::Vec2<T>> {
  constexpr auto parse(fmt::format_parse_context& ctx) { return ctx.begin(); }
  template <typename Context>
  auto format(const geom::Vec2<T>& v, Context& ctx) const {
    const std::string text =
        geom::detail::debug_record("Vec2", std::pair{"x", v.x}, std::pair{"y", v.y});
    return fmt::format_to(ctx.out(), "{}", text);
  }
};

#include "geom/vec3.hpp"
