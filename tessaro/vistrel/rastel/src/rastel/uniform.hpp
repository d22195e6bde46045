#pragma once
// Uniform values and uniform sets. A draw call walks a set and writes every
// value whose name the bound program has; names the program lacks are skipped,
// so one set can serve several programs.
//
// A set is any of:
//   - `SingleUniform` (a name and a value), made by `uniform(name, value)`;
//   - a std::tuple of sets, walked in element order (`set(a, b, c)`);
//   - std::reference_wrapper of a set or a pointer to one (shared sets, built once);
//   - a record described once by `uniform_record(rastel::uniform::Tag<T>)`:
//       struct TextUniforms {
//         color::Color<float> u_color;
//         const rastel::Texture2d* u_cache_texture;
//         geom::Vec2<std::uint64_t> u_framebuffer_size;
//       };
//       constexpr auto uniform_record(rastel::uniform::Tag<TextUniforms>) {
//         using rastel::uniform::field;
//         return rastel::uniform::record<TextUniforms>(
//             field("u_color", &TextUniforms::u_color),
//             field("u_cache_texture", &TextUniforms::u_cache_texture),
//             field("u_framebuffer_size", &TextUniforms::u_framebuffer_size));
//       }
// A name given twice in one walk takes the later value.
#include "color/color.hpp"
#include "fields/fields.hpp"
#include "geom/mat4.hpp"
#include "geom/vec2.hpp"
#include "geom/vec3.hpp"
#include "geom/vec4.hpp"
#include "rastel/program.hpp"
#include "rastel/texture/texture2d.hpp"

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace rastel::uniform {

using GL = tovra::implementation::Context;
using program::UniformInfo;

// The texture units of one draw call: each texture uniform the program has
// takes the next one, 0, 1, 2, ... in walk order. Every draw makes its own, so
// draws on two contexts, or one draw started inside another, never share units.
class TextureUnits {
 public:
  GLuint take() { return next_++; }
  GLuint used() const { return next_; }

 private:
  GLuint next_ = 0;
};

// How a value type is written to a uniform location of the bound program:
// apply(gl, info, value) for plain values, apply(gl, info, value, units) for
// values that bind something to a texture unit.
template <typename T>
struct UniformValue;

template <typename T>
concept PlainUniform = requires(const GL& gl, const UniformInfo& info, const T& value) {
  UniformValue<T>::apply(gl, info, value);
};

template <typename T>
concept UnitUniform = requires(const GL& gl, const UniformInfo& info, const T& value, TextureUnits& units) {
  UniformValue<T>::apply(gl, info, value, units);
};

template <typename T>
concept Uniform = PlainUniform<T> || UnitUniform<T>;

template <Uniform T>
void apply(const GL& gl, const UniformInfo& info, const T& value, TextureUnits& units) {
  if constexpr (UnitUniform<T>) {
    UniformValue<T>::apply(gl, info, value, units);
  } else {
    UniformValue<T>::apply(gl, info, value);
  }
}

namespace detail {
inline tovra::implementation::UniformLocation location(const UniformInfo& info) {
  return {info.location};
}
}  // namespace detail

template <>
struct UniformValue<float> {
  static void apply(const GL& gl, const UniformInfo& info, float v) {
    gl.uniform_1f(detail::location(info), v);
  }
};
template <>
struct UniformValue<std::int32_t> {
  static void apply(const GL& gl, const UniformInfo& info, std::int32_t v) {
    gl.uniform_1i(detail::location(info), v);
  }
};
template <>
struct UniformValue<std::array<float, 2>> {
  static void apply(const GL& gl, const UniformInfo& info, const std::array<float, 2>& v) {
    gl.uniform_2f(detail::location(info), v[0], v[1]);
  }
};
template <>
struct UniformValue<std::array<float, 3>> {
  static void apply(const GL& gl, const UniformInfo& info, const std::array<float, 3>& v) {
    gl.uniform_3f(detail::location(info), v[0], v[1], v[2]);
  }
};
template <>
struct UniformValue<std::array<float, 4>> {
  static void apply(const GL& gl, const UniformInfo& info, const std::array<float, 4>& v) {
    gl.uniform_4f(detail::location(info), v[0], v[1], v[2], v[3]);
  }
};
template <>
struct UniformValue<geom::Vec2<float>> {
  static void apply(const GL& gl, const UniformInfo& info, const geom::Vec2<float>& v) {
    gl.uniform_2f(detail::location(info), v.x, v.y);
  }
};
// Pixel sizes: each component reduced to its low 32 bits as a signed int.
template <>
struct UniformValue<geom::Vec2<std::uint64_t>> {
  static void apply(const GL& gl, const UniformInfo& info, const geom::Vec2<std::uint64_t>& v) {
    gl.uniform_2i(detail::location(info), static_cast<GLint>(static_cast<std::uint32_t>(v.x)),
                  static_cast<GLint>(static_cast<std::uint32_t>(v.y)));
  }
};
template <>
struct UniformValue<geom::Vec3<float>> {
  static void apply(const GL& gl, const UniformInfo& info, const geom::Vec3<float>& v) {
    gl.uniform_3f(detail::location(info), v.x, v.y, v.z);
  }
};
template <>
struct UniformValue<geom::Vec4<float>> {
  static void apply(const GL& gl, const UniformInfo& info, const geom::Vec4<float>& v) {
    gl.uniform_4f(detail::location(info), v.x, v.y, v.z, v.w);
  }
};
// The 16 floats in the matrix's own column-major order, not transposed.
template <>
struct UniformValue<geom::Mat4<float>> {
  static void apply(const GL& gl, const UniformInfo& info, const geom::Mat4<float>& m) {
    gl.uniform_matrix4fv(detail::location(info), 1, false, m.data());
  }
};
template <>
struct UniformValue<color::Color<float>> {
  static void apply(const GL& gl, const UniformInfo& info, const color::Color<float>& c) {
    gl.uniform_4f(detail::location(info), c.r, c.g, c.b, c.a);
  }
};
// Binds the texture to the draw's next free unit and writes that unit's number.
template <>
struct UniformValue<texture::Texture2d> {
  static void apply(const GL& gl, const UniformInfo& info, const texture::Texture2d& texture,
                    TextureUnits& units);
};
// References forward to the referenced value; a null pointer writes nothing
// (and takes no texture unit).
template <typename T>
  requires Uniform<std::remove_const_t<T>>
struct UniformValue<std::reference_wrapper<T>> {
  static void apply(const GL& gl, const UniformInfo& info, const std::reference_wrapper<T>& v,
                    TextureUnits& units) {
    uniform::apply(gl, info, static_cast<const std::remove_const_t<T>&>(v.get()), units);
  }
};
template <Uniform T>
struct UniformValue<const T*> {
  static void apply(const GL& gl, const UniformInfo& info, const T* v, TextureUnits& units) {
    if (v != nullptr) uniform::apply(gl, info, *v, units);
  }
};
template <Uniform T>
struct UniformValue<T*> {
  static void apply(const GL& gl, const UniformInfo& info, T* v, TextureUnits& units) {
    if (v != nullptr) uniform::apply(gl, info, static_cast<const T&>(*v), units);
  }
};

// ---- sets

template <typename U>
struct SingleUniform {
  std::string_view name;
  U value;
};

template <typename U>
SingleUniform<U> uniform(std::string_view name, U value) {
  return {name, std::move(value)};
}

// A name and a reference to a value that outlives the draw (textures, shared matrices).
template <typename U>
SingleUniform<std::reference_wrapper<const U>> uniform_ref(std::string_view name, const U& value) {
  return {name, std::cref(value)};
}

template <typename T>
struct Tag {};

// A uniform record is a field description whose names are the GLSL uniform names.
template <typename T, typename M>
using Field = fields::Field<T, M>;

template <typename T, typename... Fields>
using RecordDescription = fields::Description<T, Fields...>;

template <typename T, typename M>
constexpr Field<T, M> field(std::string_view name, M T::*member) {
  return fields::field(name, member);
}

template <typename T, typename... Fields>
constexpr RecordDescription<T, Fields...> record(Fields... described) {
  return fields::describe<T>("", described...);
}

template <typename T>
concept DescribedRecord = requires { uniform_record(Tag<T>{}); };

// A visitor is called as visitor(name, value) with every value of a set in walk order.
template <typename S>
struct UniformSet;

template <typename S>
concept Uniforms = requires { sizeof(UniformSet<S>); };

template <typename S, typename Visitor>
void walk_uniforms(const S& set, Visitor& visitor) {
  UniformSet<S>::walk(set, visitor);
}

template <Uniform U>
struct UniformSet<SingleUniform<U>> {
  template <typename Visitor>
  static void walk(const SingleUniform<U>& s, Visitor& visitor) {
    visitor(s.name, s.value);
  }
};

template <typename... S>
struct UniformSet<std::tuple<S...>> {
  template <typename Visitor>
  static void walk(const std::tuple<S...>& sets, Visitor& visitor) {
    std::apply([&](const auto&... s) { (walk_uniforms(s, visitor), ...); }, sets);
  }
};

template <typename A, typename B>
struct UniformSet<std::pair<A, B>> {
  template <typename Visitor>
  static void walk(const std::pair<A, B>& sets, Visitor& visitor) {
    walk_uniforms(sets.first, visitor);
    walk_uniforms(sets.second, visitor);
  }
};

template <typename S>
struct UniformSet<std::reference_wrapper<S>> {
  template <typename Visitor>
  static void walk(const std::reference_wrapper<S>& set, Visitor& visitor) {
    walk_uniforms<std::remove_const_t<S>>(set.get(), visitor);
  }
};

template <typename S>
struct UniformSet<const S*> {
  template <typename Visitor>
  static void walk(const S* set, Visitor& visitor) {
    walk_uniforms<S>(*set, visitor);
  }
};

template <DescribedRecord T>
struct UniformSet<T> {
  template <typename Visitor>
  static void walk(const T& value, Visitor& visitor) {
    static constexpr auto description = uniform_record(Tag<T>{});
    fields::for_each_field(description, [&](const auto& f) { visitor(f.name, value.*(f.member)); });
  }
};

// No uniforms at all.
using NoUniforms = std::tuple<>;

// A tuple of sets walked in argument order; pass shared sets with std::cref.
template <typename... S>
std::tuple<std::decay_t<S>...> set(S&&... sets) {
  return std::tuple<std::decay_t<S>...>(std::forward<S>(sets)...);
}

}  // namespace rastel::uniform
