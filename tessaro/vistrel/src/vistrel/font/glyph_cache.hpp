#pragma once
// The glyph cache: rasterised glyphs packed into a square texture area, reused
// while their size and sub-pixel position stay within 0.1 pixel. A text is
// turned into batches of uploads (newly rasterised glyphs) and quads; there is
// more than one batch only when the glyphs of one text do not fit the cache
// together, in which case the cache is cleared and refilled between batches so
// that every glyph is drawn.
#include "vistrel/font/face.hpp"

#include <cstdint>
#include <map>
#include <string_view>
#include <tuple>
#include <vector>

namespace vistrel::font {

struct CacheRect {
  std::uint32_t x = 0, y = 0, width = 0, height = 0;
};

// RGBA pixels (255, 255, 255, coverage), rows from the top, for one rectangle.
struct GlyphUpload {
  CacheRect rect;
  std::vector<std::uint8_t> rgba;
};

// One glyph on screen: pixel rectangle (layout coordinates, y down) and its
// texture coordinates in the cache (0..1).
struct GlyphQuad {
  geom::Vec2<float> screen_min, screen_max;
  geom::Vec2<float> texture_min, texture_max;
};

struct GlyphBatch {
  std::vector<GlyphUpload> uploads;  // applied before the quads are drawn
  std::vector<GlyphQuad> quads;
};

class GlyphCache {
 public:
  // Steps of size and position within which a cached glyph is reused.
  static constexpr float tolerance = 0.1f;

  explicit GlyphCache(std::uint32_t side = 1024) : side_(side) {}

  // The batches that draw `text` laid out at `start` (pen on the baseline, y down).
  std::vector<GlyphBatch> prepare(const Face& face, std::string_view text, geom::Vec2<float> start, float size);

  std::uint32_t side() const { return side_; }
  std::size_t glyph_count() const { return entries_.size(); }
  std::size_t clear_count() const { return clears_; }

 private:
  struct Key {
    int glyph;
    int size_steps;
    int shift_x_steps;
    int shift_y_steps;
    auto operator<=>(const Key&) const = default;
  };
  struct Entry {
    bool empty = false;
    PixelBox box;    // relative to the whole-pixel pen position
    CacheRect rect;  // the glyph's pixels, inside a one-pixel transparent border
  };

  // Whether a glyph of this size (with its border) fits into the empty cache.
  bool fits_empty(std::uint32_t width, std::uint32_t height) const;
  std::optional<CacheRect> allocate(std::uint32_t width, std::uint32_t height);
  void clear();

  std::uint32_t side_;
  std::map<Key, Entry> entries_;
  std::uint32_t row_y_ = 0, row_height_ = 0, cursor_x_ = 0;
  std::size_t clears_ = 0;
  bool warned_oversized_ = false;
};

}  // namespace vistrel::font
