#pragma once
// One player's debug spheres and lines gathered into few draws, with every
// pixel as drawing them one by one in record order gives. Within one draw GL
// keeps the order of its primitives, so a shape may join the last draw of its
// kind, colour and width when nothing is drawn between them. It may also move
// past draws it commutes with: opaque lines of one colour give the same pixels
// in any order (depth test "less" with depth writes keeps the nearest fragment,
// and they all carry the same colour), so a line joins an earlier draw of its
// colour and width across draws of lines of that same opaque colour. Spheres
// are lit, so they never move past anything. A panel is drawn between the
// shapes before and after it and closes every draw before it.
#include "schematic_renderer/custom_rendering/debug_shapes.hpp"
#include "schematic_renderer/line/line_renderer.hpp"

#include "color/color.hpp"

#include <cstddef>
#include <vector>

namespace rovanta_schematic_renderer::custom_rendering {

struct ShapeBatch {
  enum class Kind { Spheres, Lines, Panel };
  Kind kind = Kind::Spheres;
  // Spheres and lines: the one colour of the draw.
  color::Color<float> color;
  // Lines: the width GL draws them in, already limited to the driver's range.
  float width = 0;
  // Indices into the player's shapes, in record order; one for a panel.
  std::vector<std::size_t> shapes;
  bool operator==(const ShapeBatch&) const = default;
};

// The draws of one player's shapes, in drawing order. Spheres of no drawable
// radius and lines of no drawable width are left out.
std::vector<ShapeBatch> shape_batches(const PlayerShapes& shapes, line::WidthRange range);

}  // namespace rovanta_schematic_renderer::custom_rendering
