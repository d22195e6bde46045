#pragma once
// The heads-up display as plain data: scores, the followed robot's nitro,
// countdown digits and the goal message, worked out from the view, the camera
// mode, the names and the language's texts. The renderer only draws what this lists.
#include "abstract_renderer/camera/camera_mode.hpp"
#include "abstract_renderer/renderer.hpp"
#include "abstract_renderer/ui/texts.hpp"
#include "model/render_view.hpp"

#include "color/color.hpp"
#include "geom/vec2.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rovanta_schematic_renderer::hud {

// Drawn aligned: shifted left by the measured width times `align`.
struct HudText {
  std::string text;
  geom::Vec2<float> position;  // baseline, pixels from the bottom left
  float align = 0;
  float size = 0;
  color::Color<float> color;
  bool operator==(const HudText&) const = default;
};

// A filled quad, as a fan of its four corners.
struct HudQuad {
  std::array<geom::Vec2<float>, 4> corners;
  color::Color<float> color;
  bool operator==(const HudQuad&) const = default;
};

using HudElement = std::variant<HudText, HudQuad>;

// A text's ink width at a size, in pixels.
using TextWidth = std::function<float(std::string_view text, float size)>;

// The countdown digit 1..3 for a negative `reset_ticks`; nothing without a
// tick rate to count in. Exact for every 64-bit input.
std::optional<std::int64_t> countdown_digit(std::int64_t reset_ticks, std::uint64_t ticks_per_second);

// The followed robot's nitro as the gauge shows it: zero for a negative or
// NaN amount, the bar's half width and the whole percent shown on it.
struct NitroGauge {
  float half_width = 0;
  std::uint64_t percent = 0;
  bool operator==(const NitroGauge&) const = default;
};
NitroGauge nitro_gauge(double nitro);

// Elements in drawing order, for a framebuffer of `size` pixels.
std::vector<HudElement> hud_plan(const rovanta_model::render_view::Game& view,
                                 const rovanta_abstract_renderer::CameraMode& camera_mode,
                                 const rovanta_abstract_renderer::PlayerNames& names,
                                 const rovanta_abstract_renderer::ui::texts::Texts& texts,
                                 geom::Vec2<float> size, const TextWidth& text_width);

}  // namespace rovanta_schematic_renderer::hud
