/*
 * Turns the view into a list of HUD texts and quads in drawing order, which the renderer draws
 * without further logic. The score title is measured so that the two scores can sit 32 pixels to
 * either side of it. The nitro label, bar and percent appear only when the camera follows a robot
 * found in the view. During a reset, either a countdown digit or the scoring player's name and
 * message is shown.
 */
#include "schematic_renderer/hud.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace rovanta_schematic_renderer::hud {
namespace {

const color::Color<float> white{1, 1, 1, 1};
const color::Color<float> black{0, 0, 0, 1};
const color::Color<float> green{0, 1, 0, 1};
const color::Color<float> red{1, 0, 0, 1};

}  // namespace

// Example at 60 ticks per second, where the division truncates toward zero: t = -1 gives 239/60 =
// 3, t = -61 gives 179/60 = 2, t = -121 gives 1, and t = -181 gives 0, which is raised to 1.
std::optional<std::int64_t> countdown_digit(std::int64_t reset_ticks, std::uint64_t ticks_per_second) {
  // Without this check the division below would be by zero.
  if (ticks_per_second == 0) return std::nullopt;
  // 128 bits hold t + 4·tps for any 64-bit t and tps without overflow.
  const __int128 tps = ticks_per_second;
  const __int128 q = (__int128{reset_ticks} + 4 * tps) / tps;
  // Quotients outside 1..3 are clamped: any t below -3·tps gives 0 or less and shows 1, and t from
  // 0 upward gives 4 or more and shows 3.
  if (q > 3) return 3;
  if (q < 1) return 1;
  return static_cast<std::int64_t>(q);
}

NitroGauge nitro_gauge(double nitro) {
  // Negative and NaN amounts count as empty before any narrowing conversion.
  if (!(nitro > 0.0)) return {};
  constexpr double float_max = std::numeric_limits<float>::max();
  // Amounts beyond the float range become infinite here instead of going through an out-of-range
  // conversion.
  const float n = nitro > float_max ? std::numeric_limits<float>::infinity() : static_cast<float>(nitro);
  constexpr float unsigned_limit = 18446744073709551616.0f;  // 2^64
  // Converting a float of 2^64 or more to a 64-bit unsigned is undefined, so those amounts
  // saturate. Below that the cast truncates, so 37.9 shows 37 percent on a bar reaching 37.9
  // pixels to each side of the centre.
  const std::uint64_t percent =
      n >= unsigned_limit ? std::numeric_limits<std::uint64_t>::max() : static_cast<std::uint64_t>(n);
  return {n, percent};
}

std::vector<HudElement> hud_plan(const rovanta_model::render_view::Game& view,
                                 const rovanta_abstract_renderer::CameraMode& camera_mode,
                                 const rovanta_abstract_renderer::PlayerNames& names,
                                 const rovanta_abstract_renderer::ui::texts::Texts& texts,
                                 geom::Vec2<float> size, const TextWidth& text_width) {
  std::vector<HudElement> plan;
  const float w = size.x;
  const float h = size.y;
  const float centre = w / 2.0f;

  const std::string title(texts.scores);
  const float title_width = text_width(title, 32.0f);
  // Align 0.5 centres the title, and its measured width decides where the scores go.
  plan.push_back(HudText{title, {centre, h - 32.0f}, 0.5f, 32.0f, white});
  // A record with fewer than two scores shows the ones it has.
  if (view.scores.size() > 0) {
    // Align 1 makes this score end 32 pixels left of the title's left edge.
    plan.push_back(HudText{std::to_string(view.scores[0]), {centre - title_width / 2.0f - 32.0f, h - 48.0f}, 1.0f,
                           48.0f, green});
  }
  if (view.scores.size() > 1) {
    // Align 0 makes this score start 32 pixels right of the title's right edge.
    plan.push_back(HudText{std::to_string(view.scores[1]), {centre + title_width / 2.0f + 32.0f, h - 48.0f}, 0.0f,
                           48.0f, red});
  }

  if (const auto* follow = rovanta_abstract_renderer::followed(camera_mode)) {
    // Only the first robot whose id matches is shown; a followed id missing from the view shows no
    // gauge.
    for (const auto& robot : view.robots) {
      if (robot.id != follow->robot_id) continue;
      const NitroGauge gauge = nitro_gauge(robot.nitro);
      // Past the screen's width a wider bar looks the same; an infinite one
      // would hand GL infinite corners.
      const float n = std::min(gauge.half_width, w);
      plan.push_back(HudText{std::string(texts.nitro), {centre, 96.0f}, 0.5f, 32.0f, black});
      // Cyan for the first player's robots, yellow for any other player index.
      const color::Color<float> bar = robot.player_index == 0 ? color::Color<float>{0, 1, 1, 1}
                                                              : color::Color<float>{1, 1, 0, 1};
      // The corners run anticlockwise from the bottom left, so the triangle fan covers the bar
      // from y 64 to 90, centred on the screen. The percent text is listed after the bar so it
      // draws on top.
      plan.push_back(HudQuad{{{{centre - n, 64.0f}, {centre + n, 64.0f}, {centre + n, 90.0f}, {centre - n, 90.0f}}},
                             bar});
      plan.push_back(HudText{std::to_string(gauge.percent) + "%", {centre, 64.0f}, 0.5f, 32.0f, black});
      break;
    }
  }

  if (view.reset_ticks) {
    const std::int64_t t = *view.reset_ticks;
    // A negative count is time left before the reset; zero or more means a goal is being shown.
    if (t < 0) {
      if (const auto digit = countdown_digit(t, view.ticks_per_second)) {
        plan.push_back(HudText{std::to_string(*digit), {centre, h / 2.0f}, 0.5f, 96.0f, black});
      }
    } else {
      // A ball z that is not a number names the second player, like z = 0.
      const bool first = view.ball.position.z > 0.0;
      const color::Color<float> colour = first ? green : red;
      plan.push_back(HudText{first ? names[0] : names[1], {centre, h / 2.0f}, 0.5f, 64.0f, colour});
      plan.push_back(
          HudText{std::string(texts.scored), {centre, h / 2.0f - 32.0f}, 0.5f, 32.0f, colour});
    }
  }
  return plan;
}

}  // namespace rovanta_schematic_renderer::hud
