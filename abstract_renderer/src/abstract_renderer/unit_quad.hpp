#pragma once
// The corners of a quad that a program stretches, places or turns itself: the
// viewer's buttons and timeline, the 3D view's score board, loading screen,
// goal shield and effect sprites. A corner is one Vec2 under the attribute
// name its program reads: `Vertex<"a_pos">` or `Vertex<"a_offset">`.
#include "geom/vec2.hpp"
#include "rastel/vertex/attribute.hpp"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

namespace rovanta_abstract_renderer::unit_quad {

// A GLSL attribute name as a template argument.
template <std::size_t N>
struct AttributeName {
  char text[N];
  constexpr AttributeName(const char (&name)[N]) { std::copy_n(name, N, text); }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

template <AttributeName Name>
struct Vertex {
  geom::Vec2<float> corner;
};
template <AttributeName Name>
auto vertex_record(rastel::vertex::Tag<Vertex<Name>>) {
  return rastel::vertex::record<Vertex<Name>>(rastel::vertex::field(Name.view(), &Vertex<Name>::corner));
}

// (0, 0), (1, 0), (1, 1), (0, 1): a triangle fan over the unit square.
template <AttributeName Name>
std::vector<Vertex<Name>> unit_square() {
  return {{{0.0f, 0.0f}}, {{1.0f, 0.0f}}, {{1.0f, 1.0f}}, {{0.0f, 1.0f}}};
}

// (-1, -1), (1, -1), (1, 1), (-1, 1): a triangle fan over the square centred on
// the origin.
template <AttributeName Name>
std::vector<Vertex<Name>> centred_square() {
  return {{{-1.0f, -1.0f}}, {{1.0f, -1.0f}}, {{1.0f, 1.0f}}, {{-1.0f, 1.0f}}};
}

}  // namespace rovanta_abstract_renderer::unit_quad
