/*
 * Vertex arithmetic for the scenery: place moves landscape and buildings into arena coordinates,
 * normalise_height scales the mast to height 1, and place_spotlight copies that scaled mast to
 * each spotlight_positions point, so normalise_height must run first.
 */
#include "fancy_renderer/environment/placement.hpp"

#include <cmath>

namespace rovanta_fancy_renderer::environment {

void place(std::span<vistrel::obj::Vertex> vertices) {
  vistrel::obj::scale(vertices, 2.0f);
  for (auto& v : vertices) {
    // Example: an OBJ vertex (1, 0, 2) doubles to (2, 0, 4) and lands at (-9, -1, 2).
    v.a_v = {-5.0f - v.a_v.z, v.a_v.y - 1.0f, v.a_v.x};
    v.a_vn = {-v.a_vn.z, v.a_vn.y, v.a_vn.x};
    v.a_vt.y = 1.0f - v.a_vt.y;
  }
}

std::expected<void, std::string> normalise_height(std::span<vistrel::obj::Vertex> vertices) {
  if (vertices.empty()) return std::unexpected("the model has no vertex");
  float top = vertices.front().a_v.y;
  for (const auto& v : vertices) {
    // Checked explicitly because std::max(top, NaN) returns top, letting a NaN pass.
    if (std::isnan(v.a_v.y)) return std::unexpected("a vertex height is not a number");
    top = std::max(top, v.a_v.y);
  }
  if (!(top > 0.0f) || !std::isfinite(top)) {
    return std::unexpected("the model's highest point must lie above 0, it is at " + std::to_string(top));
  }
  for (auto& v : vertices) v.a_v = {v.a_v.x / top, v.a_v.y / top, v.a_v.z / top};
  return {};
}

std::array<geom::Vec2<float>, 6> spotlight_positions(const rovanta_model::client_view::Arena& arena) {
  const float w = static_cast<float>(arena.width);
  const float d = static_cast<float>(arena.depth);
  const float r = static_cast<float>(arena.corner_radius);
  // Corner masts stand on each corner's diagonal, r + 5 out: width 60, depth 80, radius 8 give a ≈
  // 31.19, b ≈ 41.19.
  const float a = w / 2 - r + (r + 5) / 1.4142135f;
  const float b = d / 2 - r + (r + 5) / 1.4142135f;
  return {{{a, b}, {a, -b}, {-a, -b}, {-a, b}, {-(w / 2 + 5), 0}, {w / 2 + 5, 0}}};
}

std::vector<vistrel::obj::Vertex> place_spotlight(std::span<const vistrel::obj::Vertex> model,
                                                  geom::Vec2<float> position, float arena_height) {
  // For position (35, 0), phi = π/2, so a scaled (x, y, z) maps to (35 - z, y, x).
  const float phi = std::atan2(position.y, position.x) + 1.5707964f;
  const float c = std::cos(phi);
  const float s = std::sin(phi);
  const float size = arena_height + 5.0f;
  std::vector<vistrel::obj::Vertex> copy(model.begin(), model.end());
  for (auto& v : copy) {
    const float x = size * v.a_v.x;
    const float y = size * v.a_v.y - 1.0f;
    const float z = size * v.a_v.z;
    v.a_v = {x * c - z * s + position.x, y, x * s + z * c + position.y};
    v.a_vn = {v.a_vn.x * c - v.a_vn.z * s, v.a_vn.y, v.a_vn.x * s + v.a_vn.z * c};
    v.a_vt.y = 1.0f - v.a_vt.y;
  }
  return copy;
}

}  // namespace rovanta_fancy_renderer::environment
