/*
 * Writes one arena part as Wavefront OBJ text. Every vertex is emitted with a matching position,
 * normal and texture coordinate line, so each triangle can reuse one index for all three.
 */
#include "fancy_renderer/arena/obj_export.hpp"

#include <charconv>
#include <cmath>

namespace rovanta_fancy_renderer::arena {

std::string obj_number(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  // This also catches −0, since −0.0f == 0.0f.
  if (value == 0.0f) return "0";
  char buffer[128];
  // Fixed notation without a precision: the shortest digits that round-trip.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, end);
}

void append_obj_part(std::string& out, std::string_view name, std::span<const Vertex> vertices,
                     geom::Vec2<float> texture_scale, std::uint64_t first_index) {
  for (const Vertex& v : vertices) {
    out += "v " + obj_number(v.a_pos.x) + " " + obj_number(v.a_pos.y) + " " + obj_number(v.a_pos.z) + "\n";
    out += "vn " + obj_number(v.a_vn.x) + " " + obj_number(v.a_vn.y) + " " + obj_number(v.a_vn.z) + "\n";
    // Dividing by the scale yields the same coordinates the shader samples.
    const float u = v.a_vt.x / texture_scale.x;
    const float t = 1.0f - v.a_vt.y / texture_scale.y;
    out += "vt " + obj_number(u) + " " + obj_number(t) + "\n";
  }
  out += "usemtl ";
  out += name;
  out += "\n";
  for (std::size_t t = 0; t < vertices.size(); t += 3) {
    out += "f";
    // The vertex at offset t gets the 1-based file index first_index + t + 1. Requires a vertex
    // count that is a multiple of three.
    for (std::uint64_t i = first_index + t + 1; i <= first_index + t + 3; ++i) {
      const std::string index = std::to_string(i);
      out += " " + index + "/" + index + "/" + index;
    }
    out += "\n";
  }
}

}  // namespace rovanta_fancy_renderer::arena
