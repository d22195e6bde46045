/*
 * Four-component vector with add, subtract and scale, a way back to Vec3, per-component mapping,
 * construction from a four-element array, a fixed-order dot product and an fmt formatter. Unlike
 * Vec3 it has no negation, division, compound assignment or JSON record. Vec3 is declared ahead
 * for xyz, and vec3.hpp is included at the end.
 */
#pragma once
// Four-component vector: homogeneous coordinates and shader uniforms.
#include "geom/debug_text.hpp"

#include <array>
#include <fmt/format.h>
#include <type_traits>
#include <utility>

namespace geom {

template <typename T>
struct Vec3;

template <typename T>
struct Vec4 {
  T x;
  T y;
  T z;
  T w;

  constexpr bool operator==(const Vec4&) const = default;

  // The T(...) casts narrow promoted results back to T; 2 * Vec4<int>{1, 2, 3, 4} gives (2, 4, 6,
  // 8).
  constexpr Vec4 operator+(const Vec4& b) const { return {T(x + b.x), T(y + b.y), T(z + b.z), T(w + b.w)}; }
  constexpr Vec4 operator-(const Vec4& b) const { return {T(x - b.x), T(y - b.y), T(z - b.z), T(w - b.w)}; }
  constexpr Vec4 operator*(std::type_identity_t<T> s) const { return {T(x * s), T(y * s), T(z * s), T(w * s)}; }

  // Drops w without dividing by it.
  constexpr Vec3<T> xyz() const { return {x, y, z}; }
  template <typename F>
  constexpr auto map(F&& f) const -> Vec4<std::invoke_result_t<F&, const T&>> {
    return {f(x), f(y), f(z), f(w)};
  }
};

template <typename T>
constexpr Vec4<T> vec4(T x, T y, T z, T w) {
  return {x, y, z, w};
}

// Elements 0..3 become x, y, z, w.
template <typename T>
constexpr Vec4<T> vec4(const std::array<T, 4>& a) {
  return {a[0], a[1], a[2], a[3]};
}

// ((a.x*b.x + a.y*b.y) + a.z*b.z) + a.w*b.w
template <typename T>
constexpr T dot(const Vec4<T>& a, const Vec4<T>& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// The scalar is not deduced, so T comes from v and the scalar converts to it.
template <typename T>
constexpr Vec4<T> operator*(std::type_identity_t<T> s, const Vec4<T>& v) {
  return v * s;
}

}  // namespace geom

template <typename T>
struct fmt::formatter<geom::Vec4<T>> {
  constexpr auto parse(fmt::format_parse_context& ctx) { return ctx.begin(); }
  template <typename Context>
  auto format(const geom::Vec4<T>& v, Context& ctx) const {
    // Same layout as the Vec2 and Vec3 debug text, with w as the fourth field.
    const std::string text = geom::detail::debug_record("Vec4", std::pair{"x", v.x}, std::pair{"y", v.y},
                                                        std::pair{"z", v.z}, std::pair{"w", v.w});
    return fmt::format_to(ctx.out(), "{}", text);
  }
};

#include "geom/vec3.hpp"
