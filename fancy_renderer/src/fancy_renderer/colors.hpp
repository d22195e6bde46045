#pragma once
// The 3D view's team colours: player 0 green, player 1 orange, and the neutral
// light blue of what belongs to no team.
#include "abstract_renderer/team_colors.hpp"
#include "color/color.hpp"

#include <cstdint>
#include <optional>

namespace rovanta_fancy_renderer::colors {

using rovanta_abstract_renderer::team_colors::green;
using rovanta_abstract_renderer::team_colors::neutral;
using rovanta_abstract_renderer::team_colors::orange;

// Player 0 green, player 1 orange; no colour for any other index (only an
// edited game log carries one).
inline std::optional<color::Color<float>> team(std::uint64_t player_index) {
  if (player_index == 0) return green;
  if (player_index == 1) return orange;
  return std::nullopt;
}

}  // namespace rovanta_fancy_renderer::colors
