/*
 * Turns a game view into the overlay's drawing steps. The board, badges, scores, names and timer
 * come first, then the nitro gauge when the camera follows a robot present in the view. Last comes
 * either the countdown digit (reset_ticks below 0) or the goal banner (0 or above). timer_text,
 * countdown and goal_banner depend only on tick counts and the clock rate, and each handles a rate
 * of 0.
 */
#include "fancy_renderer/ui/plan.hpp"

// GCC 12 at -O2 reports impossible overlaps in the inlined moves of a string
// held in a variant (a known false positive); the moves themselves are plain.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include "model/constants.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>

namespace rovanta_fancy_renderer::ui {

// Seconds left = (max - min(current, max) + 1) / rate, truncated; for example max 18000, current
// 0, rate 60 gives 18001 / 60 = 300, shown as "5:00", and current 17999 gives 2 / 60 = 0, "0:00".
std::string timer_text(std::int32_t max_tick_count, std::uint64_t current_tick, std::uint64_t ticks_per_second) {
  if (ticks_per_second == 0) return "-:--";
  const auto max_ticks = static_cast<std::uint64_t>(static_cast<std::int64_t>(max_tick_count));
  const std::uint64_t seconds = (max_ticks - std::min(current_tick, max_ticks) + 1) / ticks_per_second;
  return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
}

std::optional<Countdown> countdown(std::int64_t t, std::uint64_t ticks_per_second) {
  // A clock beyond the signed range is as unusable as none.
  if (ticks_per_second == 0 || ticks_per_second > std::uint64_t(INT32_MAX)) return std::nullopt;
  // Bounding n by INT32_MAX keeps 38 * n and 3 * n well inside int64.
  const auto n = static_cast<std::int64_t>(ticks_per_second);
  // q = (3.8 n + t) / n with truncation toward zero; with n = 60 the digit is 1 from t = -180,
  // becomes 2 at t = -108 and 3 at t = -48, clamped to 1..3.
  const std::int64_t q = (38 * n / 10 + t) / n;
  Countdown out{};
  out.digit = int(std::max<std::int64_t>(1, std::min<std::int64_t>(q, 3)));
  const float x = float(t) / float(n) - 0.2f;
  const float f = x - std::floor(x);
  const float k = std::pow(2.0f * f - 1.0f, 5.0f);
  // k = (2f - 1)^5 sweeps from -1 to 1 and stays flat near f = 0.5, so the angle advances one full
  // turn per second. The digit is upright mid-second and half turned at each boundary, with 0.2 s
  // shifting those points. Both ends meet, so the spin is continuous.
  out.rotation = (std::floor(x) + 0.5f * k + 0.5f + 0.5f) * 6.2831855f;
  // min(-t, 3n + t), written so that no value of a damaged log overflows.
  const std::int64_t edge = t <= -3 * n ? 3 * n + t : std::min(-t, 3 * n + t);
  // Fades in over the first 0.3 s after t = -3n and out over the last 0.3 s before 0; for example
  // n = 60, t = -171 gives edge 9 and alpha 9 / 60 / 0.3 = 0.5.
  out.alpha = std::min(1.0f, float(edge) / float(n) / 0.3f);
  return out;
}

std::optional<GoalBanner> goal_banner(std::int64_t t, std::uint64_t ticks_per_second) {
  if (ticks_per_second == 0) return std::nullopt;
  const float n = float(ticks_per_second);
  // Ticks, not scaled by the rate: the model's pause and its middle.
  const auto pause = static_cast<std::int64_t>(rovanta_model::constants::reset_ticks);
  const std::int64_t middle = pause / 2;
  GoalBanner out{};
  // slide stays 1 until the last 0.3 s of the pause, then falls to 0 at t = pause.
  out.slide = std::clamp(float(pause - t) / n / 0.3f, 0.0f, 1.0f);
  // A triangle over the pause peaking at its middle: opaque except within 0.3 s of either end,
  // e.g. t = 9 at n = 60 gives 0.5.
  out.alpha = std::min(1.0f, float(middle - std::abs(middle - t)) / n / 0.3f);
  return out;
}

namespace {

std::string score_text(const std::vector<std::uint64_t>& scores, std::size_t player) {
  // A view with fewer scores (only a hand-made log) shows 0 for the missing ones.
  return player < scores.size() ? fmt::format("{}", scores[player]) : "0";
}

}  // namespace

std::vector<Step> plan(const PlanInput& in) {
  const float w = in.framebuffer_size.x;
  const float h = in.framebuffer_size.y;
  const auto& view = in.view;
  std::vector<Step> steps;

  // Steps are drawn in push order, so the board goes under the badges and texts; anchor (0.5, 1)
  // is the top centre.
  steps.push_back(ImageStep{Image::BoardBackground, {0.5f, 1.0f}, {0.5f, 1.0f}});
  // The badges sit 60 px either side of centre and spin half a radian per second in opposite
  // directions.
  steps.push_back(ImageStep{Image::GreenBadge, {0.5f, 1.0f}, {0.5f, 0.5f}, {-60.0f, -50.0f}, in.running_time * 0.5f});
  steps.push_back(ImageStep{Image::OrangeBadge, {0.5f, 1.0f}, {0.5f, 0.5f}, {60.0f, -50.0f}, in.running_time * -0.5f});
  // Scores share the badges' x (±60) so each number sits on its team's badge.
  steps.push_back(TextStep{Face::Score, score_text(view.scores, 0), {w / 2.0f - 60.0f, h - 58.0f}, 32.0f, team_green});
  steps.push_back(TextStep{Face::Score, score_text(view.scores, 1), {w / 2.0f + 60.0f, h - 58.0f}, 32.0f, team_orange});
  steps.push_back(TextStep{Face::Names, in.names[0], {w / 2.0f - 175.0f, h - 27.0f}, 16.0f, neutral_blue});
  steps.push_back(TextStep{Face::Names, in.names[1], {w / 2.0f + 175.0f, h - 27.0f}, 16.0f, neutral_blue});
  steps.push_back(TextStep{Face::Timer, timer_text(in.max_tick_count, view.current_tick, view.ticks_per_second),
                           {w / 2.0f - 1.0f, h - 54.0f}, 16.0f, neutral_blue});

  if (const auto* follow = rovanta_abstract_renderer::followed(in.camera_mode)) {
    // A followed robot missing from the view draws no gauge.
    const auto robot = std::find_if(view.robots.begin(), view.robots.end(),
                                    [&](const auto& r) { return r.id == follow->robot_id; });
    if (robot != view.robots.end()) {
      // k is the nitro fraction, not clamped: half the maximum gives 0.5.
      const float k = float(robot->nitro) / float(rovanta_model::constants::max_nitro_amount);
      steps.push_back(ImageStep{Image::GaugeFrame, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 64.0f}});
      // The full line shows segment [0, k] and the empty line [k, 1], so together they draw one
      // whole bar split at k.
      steps.push_back(ImageStep{Image::GaugeFullLine, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 84.0f}, 0.0f, {0.0f, k}});
      steps.push_back(ImageStep{Image::GaugeEmptyLine, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 84.0f}, 0.0f, {k, 1.0f}});
      steps.push_back(TextStep{Face::Label, std::string(in.texts.nitro), {w / 2.0f, 118.0f}, 24.0f, neutral_blue});
    }
  }

  if (!view.reset_ticks) return steps;
  const std::int64_t t = *view.reset_ticks;
  // A countdown frame never shows the banner: it returns here, drawing the digit only when the
  // clock exists.
  if (t < 0) {
    if (const auto c = countdown(t, view.ticks_per_second)) {
      const Image digit = c->digit == 1 ? Image::DigitOne : c->digit == 2 ? Image::DigitTwo : Image::DigitThree;
      steps.push_back(ImageStep{digit, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, c->rotation, {0.0f, 1.0f}, c->alpha});
    }
    return steps;
  }
  if (const auto b = goal_banner(t, view.ticks_per_second)) {
    // The ball's z decides the scorer: positive z credits player 0 (green), zero or negative z
    // player 1 (orange).
    const std::size_t scorer = view.ball.position.z > 0.0 ? 0 : 1;
    // White taking the banner's alpha, so the texts fade with it.
    const color::Color<float> white{1.0f, 1.0f, 1.0f, b->alpha};
    // Anchor y = 0.5 * slide: slide 0 puts the banner's centre on the bottom edge and 1 on the
    // screen centre; the two texts follow at slide * h / 2 + 25 and - 40.
    steps.push_back(ImageStep{scorer == 0 ? Image::GreenGoalBanner : Image::OrangeGoalBanner, {0.5f, 0.5f * b->slide},
                              {0.5f, 0.5f}, {0.0f, 0.0f}, 0.0f, {0.0f, 1.0f}, b->alpha});
    steps.push_back(
        TextStep{Face::Label, std::string(in.texts.goal), {w / 2.0f, b->slide * h * 0.5f + 25.0f}, 32.0f, white});
    steps.push_back(TextStep{Face::Names, in.names[scorer], {w / 2.0f, b->slide * h * 0.5f - 40.0f}, 64.0f, white});
  }
  return steps;
}

}  // namespace rovanta_fancy_renderer::ui
