#pragma once
// The GPU vertex of every arena part: position, normal and texture coordinates
// before scaling (32 bytes).
#include "geom/vec2.hpp"
#include "geom/vec3.hpp"
#include "rastel/vertex/attribute.hpp"

#include <vector>

namespace rovanta_fancy_renderer::arena {

struct Vertex {
  geom::Vec3<float> a_pos;
  geom::Vec3<float> a_vn;
  geom::Vec2<float> a_vt;

  // Position and texture coordinates alone; the normal points up.
  static Vertex make(geom::Vec3<double> position, double u, double v) {
    return {{static_cast<float>(position.x), static_cast<float>(position.y), static_cast<float>(position.z)},
            {0.0f, 1.0f, 0.0f},
            {static_cast<float>(u), static_cast<float>(v)}};
  }
};
static_assert(sizeof(Vertex) == 32);

inline auto vertex_record(rastel::vertex::Tag<Vertex>) {
  using rastel::vertex::field;
  return rastel::vertex::record<Vertex>(field("a_pos", &Vertex::a_pos), field("a_vn", &Vertex::a_vn),
                                        field("a_vt", &Vertex::a_vt));
}

using VertexList = std::vector<Vertex>;

}  // namespace rovanta_fancy_renderer::arena
