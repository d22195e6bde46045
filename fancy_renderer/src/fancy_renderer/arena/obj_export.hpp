#pragma once
// The arena as Wavefront OBJ text: each part's vertices (position, normal, the
// texture coordinates the shader samples, v flipped), a "usemtl" line with the
// part's name, and its triangles with 1-based indices counted over the file.
#include "fancy_renderer/arena/vertex.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rovanta_fancy_renderer::arena {

// Plain decimal, the fewest digits that read back as the same f32, no
// exponent, no fraction on whole numbers, no sign on zero; "NaN", "inf", "-inf".
std::string obj_number(float value);

// Appends one part; `first_index` is the number of vertices written before it.
void append_obj_part(std::string& out, std::string_view name, std::span<const Vertex> vertices,
                     geom::Vec2<float> texture_scale, std::uint64_t first_index);

}  // namespace rovanta_fancy_renderer::arena
