#pragma once
// Rotation quaternion (i, j, k) + w: the ball's orientation in the model (f64),
// converted to f32 for drawing.
#include "geom/debug_text.hpp"
#include "geom/vec3.hpp"
#include "json/record.hpp"

#include <cmath>
#include <fmt/format.h>
#include <type_traits>
#include <utility>

namespace geom {

template <typename T>
struct Quat {
  T i;
  T j;
  T k;
  T w;

  constexpr bool operator==(const Quat&) const = default;

  static constexpr Quat identity() { return {T(0), T(0), T(0), T(1)}; }

  // The axis is used as given (not normalised): callers pass unit axes.
  static Quat from_axis_angle(const Vec3<T>& axis, T angle) {
    const T s = std::sin(angle / T(2));
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle / T(2))};
  }

  // Divides by sqrt(((i*i + j*j) + k*k) + w*w); no guard for zero.
  Quat normalize() const {
    const T l = std::sqrt(i * i + j * j + k * k + w * w);
    return {i / l, j / l, k / l, w / l};
  }

  // Hamilton product; for unit quaternions p * q applies q first, then p.
  // Each line is evaluated left to right as written.
  constexpr Quat operator*(const Quat& q) const {
    return {
        w * q.i + i * q.w + j * q.k - k * q.j,
        w * q.j - i * q.k + j * q.w + k * q.i,
        w * q.k + i * q.j - j * q.i + k * q.w,
        w * q.w - i * q.i - j * q.j - k * q.k,
    };
  }

  template <typename F>
  constexpr auto map(F&& f) const -> Quat<std::invoke_result_t<F&, const T&>> {
    return {f(i), f(j), f(k), f(w)};
  }
};

template <typename T>
constexpr auto json_record(json::Tag<Quat<T>>) {
  return json::record<Quat<T>>("Quat", json::field("i", &Quat<T>::i), json::field("j", &Quat<T>::j),
                               json::field("k", &Quat<T>::k), json::field("w", &Quat<T>::w));
}

}  // namespace geom

template <typename T>
struct fmt::formatter<geom::Quat<T>> {
  constexpr auto parse(fmt::format_parse_context& ctx) { return ctx.begin(); }
  template <typename Context>
  auto format(const geom::Quat<T>& q, Context& ctx) const {
    const std::string text = geom::detail::debug_record("Quat", std::pair{"i", q.i}, std::pair{"j", q.j},
                                                        std::pair{"k", q.k}, std::pair{"w", q.w});
    return fmt::format_to(ctx.out(), "{}", text);
  }
};
