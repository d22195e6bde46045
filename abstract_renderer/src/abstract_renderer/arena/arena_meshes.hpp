#pragma once
// Triangle meshes of the arena's inner surfaces, built from the arena record in
// double precision. Every triangle is counter-clockwise seen from inside the
// playing volume, so culling back faces shows the surfaces from inside.
#include "geom/vec2.hpp"
#include "geom/vec3.hpp"
#include "model/client_view.hpp"

#include <cstdint>
#include <vector>

namespace rovanta_abstract_renderer::arena {

struct Vertex {
  geom::Vec3<double> position;
  geom::Vec2<double> uv;
};

using Mesh = std::vector<Vertex>;

// The n + 1 angles i·π/(2n), i = 0 … n: a quarter turn in n equal steps.
std::vector<double> corner_angles(std::uint32_t segments);

struct ArenaMeshes {
  Mesh ground;
  Mesh bottom_corner;
  Mesh goal_outline;
  Mesh top_corner;
  Mesh ceiling;
  Mesh wall;
  Mesh goal_wall;
  Mesh goal_ceiling;

  // The half with z >= 0 (the goal at z = +depth/2), each rounded edge cut
  // into `segments` steps per quarter turn.
  static ArenaMeshes generate(const rovanta_model::client_view::Arena& arena, std::uint32_t segments);
  // The other half: every list reversed, z negated.
  static ArenaMeshes reversed(const ArenaMeshes& meshes);

  // The eight lists in declared order, for callers that treat them alike.
  template <typename F>
  void for_each(F&& f) const {
    f(ground), f(bottom_corner), f(goal_outline), f(top_corner), f(ceiling), f(wall), f(goal_wall), f(goal_ceiling);
  }
};

}  // namespace rovanta_abstract_renderer::arena
