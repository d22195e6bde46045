#pragma once
// The corners (-1..1) of the unit quad that particles, hit bursts and markers
// are drawn from, as the "a_offset" attribute of a triangle fan.
#include "geom/vec2.hpp"
#include "rastel/vertex/attribute.hpp"

#include <vector>

namespace rovanta_fancy_renderer::quad_corner {

struct Vertex {
  geom::Vec2<float> a_offset;
};
inline auto vertex_record(rastel::vertex::Tag<Vertex>) {
  using rastel::vertex::field;
  return rastel::vertex::record<Vertex>(field("a_offset", &Vertex::a_offset));
}

// In fan order.
inline std::vector<Vertex> corners() { return {{{-1.0f, -1.0f}}, {{1.0f, -1.0f}}, {{1.0f, 1.0f}}, {{-1.0f, 1.0f}}}; }

}  // namespace rovanta_fancy_renderer::quad_corner
