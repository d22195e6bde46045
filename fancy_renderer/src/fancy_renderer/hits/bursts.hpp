#pragma once
// Hit bursts as plain data: every collision marker becomes 30 small squares
// that spread from the contact point as the marker ages.
#include "abstract_renderer/unit_quad.hpp"

#include "color/color.hpp"
#include "geom/vec2.hpp"
#include "geom/vec3.hpp"
#include "model/render_view.hpp"
#include "rastel/vertex/attribute.hpp"

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace rovanta_fancy_renderer::hits {

using Vertex = rovanta_abstract_renderer::unit_quad::Vertex<"a_offset">;

struct Instance {
  geom::Vec3<float> i_pos;
  float i_life = 0.0f;
  color::Color<float> i_color{0.0f, 0.0f, 0.0f, 0.0f};
};
static_assert(sizeof(Instance) == 32, "eight floats, no padding");
inline auto vertex_record(rastel::vertex::Tag<Instance>) {
  using rastel::vertex::field;
  return rastel::vertex::record<Instance>(field("i_pos", &Instance::i_pos), field("i_life", &Instance::i_life),
                                          field("i_color", &Instance::i_color));
}

inline constexpr std::size_t burst_size = 30;
// The offsets of a burst's squares, each coordinate in [-1, 1).
using Pattern = std::array<geom::Vec3<float>, burst_size>;

// Drawn once from the thread's generator (x, y, z of each offset in turn).
Pattern random_pattern();

// The colour of a burst by the hitting robot's team: grey for robot-robot
// contacts and for a player the match does not have.
color::Color<float> burst_color(const std::optional<std::uint64_t>& player_index);

// Replaces `out` with the squares of every marker, marker by marker.
void burst_instances(const Pattern& pattern, std::span<const rovanta_model::render_view::Hit> hits,
                     std::vector<Instance>& out);

}  // namespace rovanta_fancy_renderer::hits
