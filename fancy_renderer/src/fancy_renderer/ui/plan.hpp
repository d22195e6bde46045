#pragma once
// The score board overlay as plain data: which image goes where, turned and
// faded how much, and which texts in which face, size and colour, in drawing
// order. Everything is in framebuffer pixels, origin at the bottom left.
#include "abstract_renderer/camera/camera_mode.hpp"
#include "abstract_renderer/renderer.hpp"
#include "abstract_renderer/ui/texts.hpp"
#include "color/color.hpp"
#include "fancy_renderer/colors.hpp"
#include "geom/vec2.hpp"
#include "model/render_view.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rovanta_fancy_renderer::ui {

// The overlay's images, in the order of the asset set.
enum class Image : std::uint8_t {
  BoardBackground,
  GaugeFrame,
  GaugeEmptyLine,
  GaugeFullLine,
  GreenGoalBanner,
  OrangeGoalBanner,
  GreenBadge,
  OrangeBadge,
  DigitOne,
  DigitTwo,
  DigitThree,
};
inline constexpr std::size_t image_count = 11;

enum class Face : std::uint8_t { Names, Timer, Label, Score };

// An image at its own pixel size: its `pivot` (a fraction of the image) lands
// on `anchor` (a fraction of the framebuffer) moved by `offset` pixels.
struct ImageStep {
  Image image;
  geom::Vec2<float> anchor;
  geom::Vec2<float> pivot;
  geom::Vec2<float> offset{0.0f, 0.0f};
  float rotation = 0.0f;  // radians, counter-clockwise
  geom::Vec2<float> segment{0.0f, 1.0f};  // the horizontal part of the image shown
  float alpha = 1.0f;

  bool operator==(const ImageStep&) const = default;
};

// A text centred on x with its baseline at `position`.
struct TextStep {
  Face face;
  std::string text;
  geom::Vec2<float> position;
  float size;
  color::Color<float> color;

  bool operator==(const TextStep&) const = default;
};

using Step = std::variant<ImageStep, TextStep>;

inline constexpr color::Color<float> team_green = colors::green;
inline constexpr color::Color<float> team_orange = colors::orange;
inline constexpr color::Color<float> neutral_blue = colors::neutral;

// "M:SS" of the match time left. A view without a clock (0 ticks per second,
// only a damaged log has one) shows "-:--".
std::string timer_text(std::int32_t max_tick_count, std::uint64_t current_tick, std::uint64_t ticks_per_second);

struct Countdown {
  int digit;  // 1, 2 or 3
  float rotation;
  float alpha;
};
// The spinning digit of a countdown frame (reset_ticks t < 0); none without a clock.
std::optional<Countdown> countdown(std::int64_t t, std::uint64_t ticks_per_second);

struct GoalBanner {
  float slide;  // 0 at the bottom edge, 1 at the centre
  float alpha;
};
// The banner of the pause after a goal (reset_ticks t >= 0); none without a clock.
std::optional<GoalBanner> goal_banner(std::int64_t t, std::uint64_t ticks_per_second);

struct PlanInput {
  std::int32_t max_tick_count;
  const rovanta_model::render_view::Game& view;
  const rovanta_abstract_renderer::CameraMode& camera_mode;
  const rovanta_abstract_renderer::PlayerNames& names;
  const rovanta_abstract_renderer::ui::texts::Texts& texts;
  float running_time;  // seconds, drives the badges' spin
  geom::Vec2<float> framebuffer_size;
};

std::vector<Step> plan(const PlanInput& input);

}  // namespace rovanta_fancy_renderer::ui
