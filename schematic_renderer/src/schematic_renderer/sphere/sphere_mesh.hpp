#pragma once
// The unit sphere every schematic sphere is drawn from: 21 rings of 20 points
// and 800 triangles between them that run clockwise seen from outside.
#include "geom/vec3.hpp"
#include "rastel/vertex/attribute.hpp"

#include <cstdint>
#include <vector>

namespace rovanta_schematic_renderer::sphere {

struct SphereVertex {
  geom::Vec3<float> a_pos;
};
inline auto vertex_record(rastel::vertex::Tag<SphereVertex>) {
  return rastel::vertex::record<SphereVertex>(rastel::vertex::field("a_pos", &SphereVertex::a_pos));
}

// Where and how large one of many spheres drawn in one instanced draw is.
struct SphereInstance {
  geom::Vec3<float> i_position;
  float i_radius = 0;
};
inline auto vertex_record(rastel::vertex::Tag<SphereInstance>) {
  using rastel::vertex::field;
  return rastel::vertex::record<SphereInstance>(field("i_position", &SphereInstance::i_position),
                                                field("i_radius", &SphereInstance::i_radius));
}

// The triangles' corners are shared: stored once each and picked by index,
// a sphere costs a software renderer 420 vertices to shade instead of 2400.
struct UnitSphereMesh {
  // The 420 ring points, ring by ring, south pole first.
  std::vector<SphereVertex> points;
  // 2400 indices into `points`, three per triangle: 20 bands between
  // neighbouring rings, south pole first.
  std::vector<std::uint16_t> corners;

  // The corners themselves, in drawing order: the same triangles as a plain
  // list.
  std::vector<SphereVertex> triangle_list() const;
};

UnitSphereMesh unit_sphere_mesh();

}  // namespace rovanta_schematic_renderer::sphere
