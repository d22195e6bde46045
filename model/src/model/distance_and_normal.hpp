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
};

}  // namespace rovanta_model
