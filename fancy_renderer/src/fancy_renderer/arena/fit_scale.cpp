/*
 * Rounds the nominal first-axis scale so that the largest u spans a whole number of repeats.
 */
#include "fancy_renderer/arena/fit_scale.hpp"

#include <cmath>

namespace rovanta_fancy_renderer::arena {

geom::Vec2<float> fit_scale_to_repeats(geom::Vec2<float> scale, double largest_u, FitAxes axes) {
  const float m = static_cast<float>(largest_u);
  if (!(m > 0.0f) || !std::isfinite(m)) return scale;
  // Example: m = 50 and scale {6, 4} give round(8.33) = 8, so x = 6.25; with Both, y = 4 · 6.25 /
  // 6 ≈ 4.17.
  const float repeats = std::max(1.0f, std::round(m / scale.x));
  const float x = m / repeats;
  const float y = axes == FitAxes::Both ? scale.y * x / scale.x : scale.y;
  return {x, y};
}

}  // namespace rovanta_fancy_renderer::arena
