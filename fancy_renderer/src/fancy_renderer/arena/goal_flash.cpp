/*
 * Turns the view's post-goal countdown and the ball's side into an optional flash colour and
 * strength, which `team_colors` uses to blend the two default half colours.
 */
#include "fancy_renderer/arena/goal_flash.hpp"

#include "fancy_renderer/colors.hpp"
#include "model/constants.hpp"

#include <algorithm>

namespace rovanta_fancy_renderer::arena {

std::optional<GoalFlash> goal_flash(const rovanta_model::render_view::Game& view) {
  if (!view.reset_ticks || *view.reset_ticks < 0) return std::nullopt;
  const color::Color<float> color = view.ball.position.z > 0 ? colors::green : colors::orange;
  // Ticks since the goal: the model's pause length, fixed here (not the rules
  // record's, which a log may carry edited).
  const double elapsed =
      static_cast<double>(rovanta_model::constants::reset_ticks) - static_cast<double>(*view.reset_ticks);
  double strength = 0;
  if (view.ticks_per_second == 0) {
    strength = elapsed > 0 ? 1.0 : 0.0;
  } else {
    // Example: 60 ticks per second and 9 ticks elapsed give 9 / 60 / 0.3 = 0.5. From 18 ticks on,
    // the strength is clamped to 1.
    strength = std::clamp(elapsed / static_cast<double>(view.ticks_per_second) / 0.3, 0.0, 1.0);
  }
  return GoalFlash{color, strength};
}

TeamColors team_colors(const std::optional<GoalFlash>& flash) {
  // With no flash, k is 0 and `blend` returns each base colour untouched.
  const float k = flash ? static_cast<float>(flash->strength) : 0.0f;
  auto blend = [&](color::Color<float> base) {
    if (!flash) return base;
    const auto& f = flash->color;
    return color::Color<float>{base.r * (1 - k) + f.r * k, base.g * (1 - k) + f.g * k, base.b * (1 - k) + f.b * k,
                               base.a * (1 - k) + f.a * k};
  };
  // The positive half starts from orange and the negative half from green, in the field order of
  // `TeamColors`.
  return {blend(colors::orange), blend(colors::green)};
}

}  // namespace rovanta_fancy_renderer::arena
