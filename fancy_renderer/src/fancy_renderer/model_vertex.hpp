#pragma once
// The engine's OBJ vertex as a GPU vertex record: "a_v", "a_vt", "a_vn", 32
// bytes in that order. Every model mesh of the 3D view (robots, ball, pack,
// land, buildings) is a buffer of these; include this header to upload one.
#include "rastel/vertex/attribute.hpp"
#include "vistrel/obj.hpp"

namespace vistrel::obj {

static_assert(sizeof(Vertex) == 32, "eight floats, no padding");
inline auto vertex_record(rastel::vertex::Tag<Vertex>) {
  using rastel::vertex::field;
  return rastel::vertex::record<Vertex>(field("a_v", &Vertex::a_v), field("a_vt", &Vertex::a_vt),
                                        field("a_vn", &Vertex::a_vn));
}

}  // namespace vistrel::obj
