#pragma once
#include "geom/vec3.hpp"
#include "model/arena.hpp"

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
  // or NaN) the field is given.
  static bool to_arena_within(const client_view::Arena& arena, geom::Vec3<double> point, double radius,
                              DistanceAndNormal& out);
};

}  // namespace rovanta_model
