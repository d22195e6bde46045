#pragma once
// Axis-aligned rectangle for viewports and hit tests of screen elements.
#include "geom/vec2.hpp"
#include "prelude/prelude.hpp"

#include <fmt/format.h>

namespace geom {

template <typename T>
struct Rect {
  Vec2<T> bottom_left;
  Vec2<T> top_right;

  constexpr bool operator==(const Rect&) const = default;

  // Any two opposite corners give the same rectangle.
  static constexpr Rect from_corners(const Vec2<T>& a, const Vec2<T>& b) {
    return {{prelude::min(a.x, b.x), prelude::min(a.y, b.y)}, {prelude::max(a.x, b.x), prelude::max(a.y, b.y)}};
  }

  constexpr T width() const { return top_right.x - bottom_left.x; }
  constexpr T height() const { return top_right.y - bottom_left.y; }

  // Left and bottom edges belong to the rectangle, right and top edges do not;
  // a NaN coordinate is never inside.
  constexpr bool contains(const Vec2<T>& p) const {
    return bottom_left.x <= p.x && p.x < top_right.x && bottom_left.y <= p.y && p.y < top_right.y;
  }
};

}  // namespace geom

template <typename T>
struct fmt::formatter<geom::Rect<T>> {
  constexpr auto parse(fmt::format_parse_context& ctx) { return ctx.begin(); }
  template <typename Context>
  auto format(const geom::Rect<T>& r, Context& ctx) const {
    return fmt::format_to(ctx.out(), "Rect {{ bottom_left: {}, top_right: {} }}", r.bottom_left, r.top_right);
  }
};
