#pragma once
// During the pause after a goal the arena's glowing parts turn towards the
// scoring side's colour, over 0.3 s of game time.
#include "color/color.hpp"
#include "model/render_view.hpp"

#include <optional>

namespace rovanta_fancy_renderer::arena {

struct GoalFlash {
  color::Color<float> color;
  double strength = 0;  // 0 .. 1
};

// Present only while the view's reset_ticks is 0 or more. Green when the ball
// is on the +z side, orange otherwise. With ticks_per_second 0 (never from the
// model) the flash is full as soon as the pause has begun, instead of a
// division by zero.
std::optional<GoalFlash> goal_flash(const rovanta_model::render_view::Game& view);

// The arena's two half colours, each blended from its default towards the flash.
struct TeamColors {
  color::Color<float> positive;  // z > 0
  color::Color<float> negative;
};
TeamColors team_colors(const std::optional<GoalFlash>& flash);

}  // namespace rovanta_fancy_renderer::arena
