#pragma once
// Which texels of a shadow map the casters of a frame can write: their boxes
// in the world, moved along the light onto the ground, through the map's
// mapping and warp, grown by a margin for the GPU's rounding. Outside it the
// map keeps what it was cleared to, so only this part needs clearing again.
#include "geom/mat4.hpp"
#include "geom/rect.hpp"
#include "geom/vec2.hpp"
#include "geom/vec3.hpp"
#include "vistrel/obj.hpp"

#include <cstdint>
#include <span>

namespace rovanta_fancy_renderer {

struct Box3 {
  geom::Vec3<double> min;
  geom::Vec3<double> max;

  bool operator==(const Box3&) const = default;
};

// Texels from bottom_left (included) to top_right (excluded); empty when a
// side is 0.
using TexelRect = geom::Rect<std::uint64_t>;

// The smallest box around the positions (a degenerate box at 0 for none).
Box3 box_of(std::span<const vistrel::obj::Vertex> vertices);
// The smallest box holding both.
Box3 united(const Box3& a, const Box3& b);

// A box around every (m * (v * scale, 1)).xyz + offset for v in `local`, as
// the shaders place a mesh (the matrix's fourth row is not used).
Box3 placed_box(const Box3& local, const geom::Mat4<float>& m, float scale = 1.0f,
                geom::Vec3<float> offset = {0.0f, 0.0f, 0.0f});

struct MapMapping {
  geom::Vec2<float> center;  // "u_shadowmap_center"
  float coverage;
  bool warp;
  std::uint64_t side;
};

// The texels that geometry inside `world` can write into the map; the whole
// map for a box that is not finite.
TexelRect map_reach(const Box3& world, const MapMapping& mapping);

// The smallest rectangle holding both (either may be empty).
TexelRect united(const TexelRect& a, const TexelRect& b);
bool is_empty(const TexelRect& r);

}  // namespace rovanta_fancy_renderer
