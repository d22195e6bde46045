/*
 * Pure layout arithmetic for the loading screen, with no GPU calls, so it can be checked on its
 * own.
 */
#include "fancy_renderer/loading_screen/plan.hpp"

#include <algorithm>

namespace rovanta_fancy_renderer::loading_screen {

geom::Vec2<float> cover_scale(geom::Vec2<float> window, geom::Vec2<float> background) {
  const float g = (background.x / background.y) / (window.x / window.y);
  return {std::max(1.0f, g) / background.x, (g < 1.0f ? 1.0f / g : 1.0f) / background.y};
}

ProgressBar progress_bar(geom::Vec2<float> window, float text_width, float progress) {
  const float a = text_width;
  const float right = window.x - 32.0f;
  // The fill's left edge is right - a at any progress. For example, a = 100 and progress 0.5 give
  // a centre at right - 75 and a half-width of 25.
  return {{{right - a * 0.5f, 24.0f}, {a * 0.5f, 2.0f}},
          {{right - (1.0f - progress * 0.5f) * a, 24.0f}, {a * progress * 0.5f, 2.0f}}};
}

}  // namespace rovanta_fancy_renderer::loading_screen
