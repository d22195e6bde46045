#pragma once
// Vertex records: plain structs of float fields that GL reads in place (stride =
// the record size, each field at its byte offset). A record describes its
// fields once, next to its type:
//   struct QuadVertex { geom::Vec2<float> a_pos; geom::Vec2<float> a_vt; };
//   inline auto vertex_record(rastel::vertex::Tag<QuadVertex>) {
//     using rastel::vertex::field;
//     return rastel::vertex::record<QuadVertex>(field("a_pos", &QuadVertex::a_pos),
//                                               field("a_vt", &QuadVertex::a_vt));
//   }
// The field names are the GLSL attribute names: a_ for per-vertex fields, i_ for
// per-instance fields.
#include "color/color.hpp"
#include "fields/fields.hpp"
#include "geom/vec2.hpp"
#include "geom/vec3.hpp"
#include "geom/vec4.hpp"
#include "tovra/gl.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace rastel::vertex {

namespace attribute {

enum class AttributeType : GLenum {
  Float = GL_FLOAT,
};
std::string debug_string(AttributeType type);

// The types a vertex record field may have: component count and type.
template <typename A>
struct VertexAttribute;

// Every attribute type is a run of floats.
template <GLint N>
struct FloatAttribute {
  static constexpr GLint components = N;
  static constexpr AttributeType type = AttributeType::Float;
};

template <>
struct VertexAttribute<float> : FloatAttribute<1> {};
template <>
struct VertexAttribute<geom::Vec2<float>> : FloatAttribute<2> {};
template <>
struct VertexAttribute<geom::Vec3<float>> : FloatAttribute<3> {};
template <>
struct VertexAttribute<geom::Vec4<float>> : FloatAttribute<4> {};
template <>
struct VertexAttribute<color::Color<float>> : FloatAttribute<4> {};

static_assert(sizeof(geom::Vec2<float>) == 2 * sizeof(float));
static_assert(sizeof(geom::Vec3<float>) == 3 * sizeof(float));
static_assert(sizeof(geom::Vec4<float>) == 4 * sizeof(float));
static_assert(sizeof(color::Color<float>) == 4 * sizeof(float));

template <typename A>
concept IsVertexAttribute = requires {
  { VertexAttribute<A>::components } -> std::convertible_to<GLint>;
};

}  // namespace attribute

using attribute::AttributeType;
using attribute::VertexAttribute;

// One field of a record as the draw call sees it.
struct AttributeFormat {
  std::string_view name;
  GLint components = 0;
  AttributeType type = AttributeType::Float;
  std::size_t offset = 0;  // bytes from the start of the record
};

template <typename T>
struct Tag {};

// A vertex record is a field description whose names are the GLSL attribute names.
template <typename T, typename M>
using Field = fields::Field<T, M>;

template <typename T, typename... Fields>
using RecordDescription = fields::Description<T, Fields...>;

template <typename T, attribute::IsVertexAttribute M>
constexpr Field<T, M> field(std::string_view name, M T::*member) {
  return fields::field(name, member);
}

template <typename T, typename... Fields>
constexpr RecordDescription<T, Fields...> record(Fields... described) {
  return fields::describe<T>("", described...);
}

template <typename T>
concept Vertex = std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T> &&
                 requires { vertex_record(Tag<T>{}); };

// Calls visit(const AttributeFormat&) once per field of T, in the order its
// description lists them.
template <Vertex T, typename Visitor>
void walk_attributes(Visitor&& visit) {
  fields::for_each_field(vertex_record(Tag<T>{}), [&](const auto& f) {
    using A = VertexAttribute<typename std::decay_t<decltype(f)>::Type>;
    visit(AttributeFormat{f.name, A::components, A::type, fields::member_offset(f.member)});
  });
}

}  // namespace rastel::vertex
