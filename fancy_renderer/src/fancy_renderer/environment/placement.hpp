#pragma once
// Where the scenery around the arena stands, as plain data: the landscape and
// buildings turned a quarter about the vertical and shifted, and six
// spotlight masts outside the rounded corners and the side walls.
#include "geom/vec2.hpp"
#include "model/client_view.hpp"
#include "vistrel/obj.hpp"

#include <array>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace rovanta_fancy_renderer::environment {

// Positions doubled, then (x, y, z) -> (-5 - z, y - 1, x), normals turned
// alike, v flipped.
void place(std::span<vistrel::obj::Vertex> vertices);

// Divides every position by the model's largest y, so its top lies at y = 1.
// A model without vertices, with an unordered (NaN) height or with no height
// above 0 is refused with the reason: its masts could not be sized.
std::expected<void, std::string> normalise_height(std::span<vistrel::obj::Vertex> vertices);

// The six mast positions (x, z): the four corners (+x +z, +x -z, -x -z, -x +z),
// then the sides -x and +x.
std::array<geom::Vec2<float>, 6> spotlight_positions(const rovanta_model::client_view::Arena& arena);

// A copy of the normalised mast model standing at `position`, as tall as the
// arena plus 5 (its top at height + 4), its +z facing the arena's centre.
std::vector<vistrel::obj::Vertex> place_spotlight(std::span<const vistrel::obj::Vertex> model,
                                                  geom::Vec2<float> position, float arena_height);

}  // namespace rovanta_fancy_renderer::environment
