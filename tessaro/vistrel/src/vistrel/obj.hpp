#pragma once
// Wavefront OBJ models: positions, texture coordinates, normals, polygonal faces
// with all three indices, and object or group names. Everything else in a file
// is ignored.
#include "vistrel/error.hpp"

#include "geom/vec2.hpp"
#include "geom/vec3.hpp"
#include "rastel/vertex/attribute.hpp"

#include <expected>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vistrel::obj {

// The GPU vertex of model meshes: 32 bytes, fields matched by name in shaders.
struct Vertex {
  geom::Vec3<float> a_v;   // position
  geom::Vec2<float> a_vt;  // texture coordinate
  geom::Vec3<float> a_vn;  // normal
};
constexpr auto vertex_record(rastel::vertex::Tag<Vertex>) {
  using rastel::vertex::field;
  return rastel::vertex::record<Vertex>(field("a_v", &Vertex::a_v), field("a_vt", &Vertex::a_vt),
                                        field("a_vn", &Vertex::a_vn));
}
static_assert(sizeof(Vertex) == 32);

// Object name to its triangle list, three consecutive vertices per triangle.
using Model = std::map<std::string, std::vector<Vertex>>;

inline constexpr std::string_view unnamed_object = "__unnamed__";

// The error names the line ("line 3: ...").
std::expected<Model, Error> try_parse(std::string_view text);
// Model files are part of the installation: malformed text stops the program.
Model parse(std::string_view text);

// Every triangle gets its flat normal, pointing to the side from which its
// vertices run counter-clockwise. A length that is not a multiple of three stops
// the program; a degenerate triangle gets NaN normals.
void recalculate_normals(std::span<Vertex> vertices);
void scale(std::span<Vertex> vertices, float factor);
// All objects' lists one after another, in the model's order.
std::vector<Vertex> united(Model model);
// Moves and scales all lists together so that the larger of the x and y extents
// maps onto [-1, 1], centred in x and y; z is scaled but not centred. Lists
// without vertices are left alone; a model with no extent in x and y is an error
// and stays unchanged.
std::expected<void, Error> unitize(std::span<const std::span<Vertex>> objects);
std::expected<void, Error> unitize(std::span<Vertex> vertices);

}  // namespace vistrel::obj
