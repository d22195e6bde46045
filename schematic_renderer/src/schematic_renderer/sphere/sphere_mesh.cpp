#include "schematic_renderer/sphere/sphere_mesh.hpp"

#include <array>
#include <cmath>

namespace rovanta_schematic_renderer::sphere {

std::vector<SphereVertex> unit_sphere_mesh() {
  constexpr float pi = 3.1415927f;
  constexpr int rings = 21;
  constexpr int points = 20;
  std::array<std::array<geom::Vec3<float>, points>, rings> ring{};
  for (int a = -10; a <= 10; ++a) {
    const float phi = static_cast<float>(a) / 10.0f * pi * 0.5f;
    for (int j = -10; j <= 9; ++j) {
      const float lambda = static_cast<float>(j) / 10.0f * pi;
      ring[a + 10][j + 10] = {std::cos(phi) * std::cos(lambda), std::sin(phi), std::cos(phi) * std::sin(lambda)};
    }
  }
  std::vector<SphereVertex> mesh;
  mesh.reserve((rings - 1) * points * 6);
  for (int k = 0; k + 1 < rings; ++k) {
    const auto& lower = ring[k];
    const auto& upper = ring[k + 1];
    for (int i = 0; i < points; ++i) {
      const int next = (i + 1) % points;
      for (const auto& p : {lower[i], lower[next], upper[i], lower[next], upper[next], upper[i]}) {
        mesh.push_back({p});
      }
    }
  }
  return mesh;
}

}  // namespace rovanta_schematic_renderer::sphere
