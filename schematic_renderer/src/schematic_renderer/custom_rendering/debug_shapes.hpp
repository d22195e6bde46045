#pragma once
// What one player's debug text draws, worked out once per stored text: spheres
// and lines in world coordinates (the second player's mirrored back in z) and
// panel lines, in record order; or the raw text as panel lines when it is not
// a shape list. Bounded: a text of any size keeps at most the caps below.
#include "color/color.hpp"
#include "geom/vec3.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rovanta_schematic_renderer::custom_rendering {

// Records of one text that are drawn; the rest are read but dropped.
inline constexpr std::size_t max_records = 4096;
// Panel lines of one text; more would run far below any screen.
inline constexpr std::size_t max_panel_lines = 256;
// Bytes of one panel line; more would run far beyond any screen's right edge.
inline constexpr std::size_t max_line_bytes = 1024;

struct SphereShape {
  geom::Vec3<float> centre;
  float radius = 0;
  color::Color<float> color;
  bool operator==(const SphereShape&) const = default;
};

struct LineShape {
  geom::Vec3<float> from;
  geom::Vec3<float> to;
  float width = 0;
  color::Color<float> color;
  bool operator==(const LineShape&) const = default;
};

struct PanelText {
  std::vector<std::string> lines;
  bool operator==(const PanelText&) const = default;
};

using Shape = std::variant<SphereShape, LineShape, PanelText>;

struct PlayerShapes {
  std::vector<Shape> shapes;
  // False when the text was not a shape list and is shown raw.
  bool read = false;
};

// Appends the text's panel lines: split at line feeds, a carriage return at a
// line's end dropped, no line after a final line feed, none for an empty text.
// Stops once `lines` holds `max_lines`; long lines are cut at a character
// boundary after `max_line_bytes`.
void append_panel_lines(std::string_view text, std::vector<std::string>& lines, std::size_t max_lines);

// The panel background of a player's lines: green for player 0, red otherwise.
color::Color<float> panel_color(std::uint64_t player);

PlayerShapes player_shapes(std::uint64_t player, std::string_view text);

}  // namespace rovanta_schematic_renderer::custom_rendering
