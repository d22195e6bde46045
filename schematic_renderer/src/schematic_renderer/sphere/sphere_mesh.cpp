/*
 * Builds the unit sphere as a latitude-longitude grid. Points go in ring by ring, then six indices
 * per quad between neighbouring rings. triangle_list expands those indices into a flat vertex list
 * for unindexed drawing.
 */
#include "schematic_renderer/sphere/sphere_mesh.hpp"

#include <cmath>

namespace rovanta_schematic_renderer::sphere {

UnitSphereMesh unit_sphere_mesh() {
  constexpr float pi = 3.1415927f;
  constexpr int rings = 21;
  constexpr int points = 20;
  UnitSphereMesh mesh;
  mesh.points.reserve(rings * points);
  // Latitude phi runs from -pi/2 to pi/2 in steps of pi/20. The first and last rings are each 20
  // copies of a pole point, so their bands hold zero-area triangles.
  for (int a = -10; a <= 10; ++a) {
    const float phi = static_cast<float>(a) / 10.0f * pi * 0.5f;
    for (int j = -10; j <= 9; ++j) {
      const float lambda = static_cast<float>(j) / 10.0f * pi;
      mesh.points.push_back({{std::cos(phi) * std::cos(lambda), std::sin(phi), std::cos(phi) * std::sin(lambda)}});
    }
  }
  mesh.corners.reserve((rings - 1) * points * 6);
  for (int k = 0; k + 1 < rings; ++k) {
    const int lower = k * points;
    const int upper = (k + 1) * points;
    for (int i = 0; i < points; ++i) {
      const int next = (i + 1) % points;
      // Two triangles per quad: (lower i, lower next, upper i) and (lower next, upper next, upper
      // i). The largest index is 419, which fits in 16 bits.
      for (const int corner : {lower + i, lower + next, upper + i, lower + next, upper + next, upper + i}) {
        mesh.corners.push_back(static_cast<std::uint16_t>(corner));
      }
    }
  }
  return mesh;
}

std::vector<SphereVertex> UnitSphereMesh::triangle_list() const {
  std::vector<SphereVertex> list;
  list.reserve(corners.size());
  // at() checks each index against the 420 points.
  for (const std::uint16_t corner : corners) list.push_back(points.at(corner));
  return list;
}

}  // namespace rovanta_schematic_renderer::sphere
