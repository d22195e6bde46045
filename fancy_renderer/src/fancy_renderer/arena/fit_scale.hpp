#pragma once
// Nominal texture scales adjusted so that a surface shows a whole number of
// repeats along its first texture axis, from u = 0 to its largest u.
#include "geom/vec2.hpp"

#include <span>

namespace rovanta_fancy_renderer::arena {

enum class FitAxes {
  X,     // the second axis stays
  Both,  // the second axis keeps the ratio to the first
};

// `largest_u` is the surface's largest first texture coordinate. At least one
// repeat is kept even when the surface is shorter than half the nominal scale
// (no division by a zero count), and a surface without positive extent keeps
// the nominal scale.
geom::Vec2<float> fit_scale_to_repeats(geom::Vec2<float> scale, double largest_u, FitAxes axes);

// The largest u of the list (its fourth value: the first texture coordinate).
template <typename V>
double largest_u(std::span<const V> vertices) {
  double m = -1e300;
  for (const auto& v : vertices) m = v.uv.x > m ? v.uv.x : m;
  return m;
}

}  // namespace rovanta_fancy_renderer::arena
