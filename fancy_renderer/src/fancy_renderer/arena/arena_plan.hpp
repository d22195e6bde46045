#pragma once
// What the textured arena is made of, as plain data: 13 parts, each a triangle
// list with the textures it takes and its texture scale, in drawing and export
// order. Eight parts are the arena surfaces (both halves), five the markings
// and goal trims.
#include "fancy_renderer/arena/textures_properties.hpp"
#include "fancy_renderer/arena/vertex.hpp"
#include "model/client_view.hpp"

#include <array>
#include <string_view>

namespace rovanta_fancy_renderer::arena {

// The colour textures of the asset set, by role.
enum class Texture {
  Ground,
  BottomCorner,
  GoalOutline,
  TopCorner,
  Ceiling,
  Hexagon,
  OverlayCenter,
  OverlayLine,
  OverlayGoal,
  ExtendGoal,
};

// Where a part's glow comes from.
enum class Emission {
  None,   // black: lit and shadowed only
  Full,   // white: glows everywhere
  GoalOutline,
  TopCorner,
  ExtendGoal,
};

struct PartPlan {
  std::string_view name;
  VertexList vertices;
  Texture texture;
  Emission emission;
  geom::Vec2<float> texture_scale;
};

inline constexpr std::size_t part_count = 13;
// Segments per quarter arc of the rounded edges.
inline constexpr std::uint32_t arena_segments = 5;

using ArenaPlan = std::array<PartPlan, part_count>;

// The four nominal scales fitted to whole repeats over their surfaces.
ArenaPlan plan_arena(const rovanta_model::client_view::Arena& arena, const ArenaTexturesProperties& scales);

}  // namespace rovanta_fancy_renderer::arena
