#pragma once
// A TrueType face (stb_truetype) with single-line layout: glyphs advanced and
// kerned along the baseline, y pointing down. A size is the distance in pixels
// between the face's ascent and descent lines, the same scale applied to x.
#include "vistrel/error.hpp"

#include "geom/rect.hpp"
#include "geom/vec2.hpp"

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace vistrel::font {

struct PositionedGlyph {
  int glyph = 0;  // glyph index in the face
  geom::Vec2<float> position;  // pen on the baseline, y down
};

// An integer pixel box, minimum inclusive, maximum exclusive.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
  bool operator==(const PixelBox&) const = default;
};

class Face {
 public:
  // The bytes must hold exactly one font (a plain TrueType or OpenType file, or
  // a collection of one) whose tables lie inside the data.
  static std::expected<Face, Error> parse(std::vector<std::uint8_t> bytes);

  Face(Face&&) noexcept;
  Face& operator=(Face&&) noexcept;
  ~Face();

  float scale_for_size(float size) const;
  // Text that is not UTF-8 lays out U+FFFD for every invalid sequence.
  std::vector<PositionedGlyph> layout(std::string_view text, float size, geom::Vec2<float> start) const;
  // The glyph's pixel box with its pen at `position`; none for a glyph without pixels.
  std::optional<PixelBox> pixel_box(int glyph, float scale, geom::Vec2<float> position) const;
  // Coverage bitmap (one byte per pixel, rows from the top) of the glyph at the
  // sub-pixel shift, `box` being `pixel_box` at that shift.
  std::vector<std::uint8_t> rasterise(int glyph, float scale, geom::Vec2<float> shift, const PixelBox& box) const;
  bool has_glyph(char32_t code_point) const;

 private:
  struct State;
  explicit Face(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace vistrel::font
