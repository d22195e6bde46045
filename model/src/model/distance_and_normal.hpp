#pragma once
#include "geom/vec3.hpp"
#include "model/arena.hpp"

#include <bit>
#include <cmath>
#include <cstdint>

namespace rovanta_model {

// Signed distance from a point to the nearest arena surface (positive inside)
// and the surface normal there, pointing into the arena. Ordered by distance
// alone.
struct DistanceAndNormal {
  double distance = 0;
  geom::Vec3<double> normal{};

  bool operator==(const DistanceAndNormal& other) const { return distance == other.distance; }
  bool operator<(const DistanceAndNormal& other) const { return distance < other.distance; }

  // Pure, allocation-free; runs for every body in every micro-tick. The arena
  // must pass `client_view::check_arena`.
  static DistanceAndNormal to_arena(const client_view::Arena& arena, geom::Vec3<double> point);

  // `to_arena` into `out` and true, or false where it would surely give a
  // distance larger than `radius`: a body of that radius there touches
  // nothing, and the field need not be computed. In doubt (near any surface,
  // or NaN) the field is given. The cheap answers are inline; only a point
  // near a wall, a corner or in a goal calls out.
  static bool to_arena_within(const client_view::Arena& arena, geom::Vec3<double> point, double radius,
                              DistanceAndNormal& out);
};

namespace distance_field {

// The field is symmetric in x and z and computed in the positive quadrant. A
// coordinate below zero is mirrored by flipping its sign bit, and so is the
// normal's component; -0.0 and NaN are not below zero and stay as they are.
[[gnu::always_inline]] inline std::uint64_t mirror_mask(double v) { return std::uint64_t{v < 0} << 63; }
[[gnu::always_inline]] inline double mirrored(double v, std::uint64_t mask) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) ^ mask);
}

inline constexpr double open_floor_margin = 1e-3;

// Whether the mirrored point lies over the open floor: clear of the vertical
// corner region (its guards need both), of the floor's rounded edges (which
// need the point within bottom_radius of a wall) and below the ceiling's
// rounded edges (out of reach below height - top_radius), each by a margin.
[[gnu::always_inline]] inline bool over_open_floor(const client_view::Arena& a, double x, double y, double z) {
  constexpr double margin = open_floor_margin;
  const double w2 = a.width / 2.0;
  const double d2 = a.depth / 2.0;
  const bool beside_corner = x <= (w2 - a.corner_radius) - margin || z <= (d2 - a.corner_radius) - margin;
  return beside_corner && x <= (w2 - a.bottom_radius) - margin && z <= (d2 - a.bottom_radius) - margin &&
         y <= (a.height - a.top_radius) - margin;
}

// For a point over the open floor: whether every surface that the full
// computation would consider lies more than `gap` + margin away, except
// possibly the ground: the side and end walls and the goal mouth's outer edges
// (which are never nearer than the end wall), and no rounded edge or corner,
// goal inside or ceiling corner is even considered there. The margin dwarfs
// every rounding error of the full computation, so the shortcuts built on
// this are exact.
[[gnu::always_inline]] inline bool walls_beyond(const client_view::Arena& a, double x, double y, double z,
                                                double gap) {
  const double limit = gap + open_floor_margin;
  return x <= a.width / 2.0 - limit && z <= a.depth / 2.0 - limit && y <= a.height - limit;
}

// The ground's distance, the full computation's first surface, in its own
// order of operations (so -0.0 comes out as it does there).
[[gnu::always_inline]] inline double ground_distance(double x, double y, double z) {
  return geom::dot(geom::Vec3<double>{x, y, z} - geom::Vec3<double>{0, 0, 0}, geom::Vec3<double>{0, 1, 0});
}

// `to_arena` of the point (x, y, z) into `out`, without the open-floor test
// that the inline part has made: the field by the point's region.
void near_surfaces(const client_view::Arena& arena, double x, double y, double z, DistanceAndNormal& out);

}  // namespace distance_field

inline bool DistanceAndNormal::to_arena_within(const client_view::Arena& arena, geom::Vec3<double> point,
                                               double radius, DistanceAndNormal& out) {
  using namespace distance_field;
  // The tests below only compare the mirrored coordinates, which compare as
  // their absolute values do (-0.0 as 0.0, NaN as nothing).
  const double x = std::abs(point.x);
  const double y = point.y;
  const double z = std::abs(point.z);
  if (over_open_floor(arena, x, y, z)) {
    // Clear of the ground too: nothing within reach.
    if (y >= radius + open_floor_margin && walls_beyond(arena, x, y, z, radius)) return false;
    // Nearest to the ground: the full computation's first surface, and its answer.
    if (walls_beyond(arena, x, y, z, y)) {
      const std::uint64_t flip_x = mirror_mask(point.x);
      const std::uint64_t flip_z = mirror_mask(point.z);
      out.distance = ground_distance(mirrored(point.x, flip_x), y, mirrored(point.z, flip_z));
      out.normal = {mirrored(0.0, flip_x), 1.0, mirrored(0.0, flip_z)};
      return true;
    }
  }
  near_surfaces(arena, point.x, point.y, point.z, out);
  return true;
}

}  // namespace rovanta_model
