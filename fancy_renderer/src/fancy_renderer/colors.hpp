#pragma once
// The 3D view's team colours: player 0 green, player 1 orange, and the neutral
// light blue of what belongs to no team.
#include "color/color.hpp"

#include <cstdint>
#include <optional>

namespace rovanta_fancy_renderer::colors {

inline constexpr color::Color<float> green{6.0f / 255.0f, 247.0f / 255.0f, 159.0f / 255.0f, 1.0f};
inline constexpr color::Color<float> orange{247.0f / 255.0f, 108.0f / 255.0f, 6.0f / 255.0f, 1.0f};
inline constexpr color::Color<float> neutral{81.0f / 255.0f, 223.0f / 255.0f, 254.0f / 255.0f, 1.0f};

// Player 0 green, player 1 orange; no colour for any other index (only an
// edited game log carries one).
inline std::optional<color::Color<float>> team(std::uint64_t player_index) {
  if (player_index == 0) return green;
  if (player_index == 1) return orange;
  return std::nullopt;
}

}  // namespace rovanta_fancy_renderer::colors
