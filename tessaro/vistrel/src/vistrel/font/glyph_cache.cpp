/*
 * Packs rasterised glyphs into a square area with a shelf allocator. Each glyph is keyed by glyph,
 * size and sub-pixel shift, all rounded to tolerance steps. prepare walks the face's layout,
 * rasterises and stages an upload for each new key, and emits a quad for each visible glyph. When
 * allocation fails, it starts a new batch, clears the cache and allocates again. Entries last
 * across prepare calls until a clear, so callers must apply each batch's uploads before drawing
 * its quads, and handle batches in order.
 */
#include "vistrel/font/glyph_cache.hpp"

#include "logging/log.hpp"

#include <cmath>

namespace vistrel::font {
namespace {

// Padding on every side of each glyph; it is uploaded as zeros, so neighbouring glyphs are kept
// apart by transparent pixels.
constexpr std::uint32_t border = 1;

// Rounds to the nearest whole number of tolerance steps: 0.26 gives 2.6, then 3.
int steps(float value) { return static_cast<int>(std::lround(value / GlyphCache::tolerance)); }

}  // namespace

// The texture keeps its pixels, but no entry refers to them any more. clears_ counts how many
// times this happens.
void GlyphCache::clear() {
  entries_.clear();
  row_y_ = row_height_ = cursor_x_ = 0;
  ++clears_;
}

// With side 1024, a width of 1022 fits (1022 + 2 = 1024) but 1023 does not.
bool GlyphCache::fits_empty(std::uint32_t width, std::uint32_t height) const {
  return width + 2 * border <= side_ && height + 2 * border <= side_;
}

// Shelf packing: rectangles go left to right along a row as tall as its tallest rectangle so far.
// When the width runs out, a new row starts below. With cursor 1000 and w 30 on side 1024, the
// next row starts at row_y_ + row_height_.
std::optional<CacheRect> GlyphCache::allocate(std::uint32_t width, std::uint32_t height) {
  const std::uint32_t w = width + 2 * border;
  const std::uint32_t h = height + 2 * border;
  // Checked first, so a glyph that can never fit does not move the shelf.
  if (!fits_empty(width, height)) return std::nullopt;
  if (cursor_x_ + w > side_) {  // next shelf
    row_y_ += row_height_;
    row_height_ = 0;
    cursor_x_ = 0;
  }
  if (row_y_ + h > side_) return std::nullopt;
  const CacheRect padded{cursor_x_, row_y_, w, h};
  cursor_x_ += w;
  row_height_ = std::max(row_height_, h);
  return padded;
}

std::vector<GlyphBatch> GlyphCache::prepare(const Face& face, std::string_view text, geom::Vec2<float> start,
                                            float size) {
  // Starts with one batch for uploads and quads to go into; an empty text returns that one empty
  // batch.
  std::vector<GlyphBatch> batches(1);
  // The size is rounded too: 16.04 gives 160 steps and is rasterised at 16.0, while the layout
  // still uses the exact size.
  const int size_steps = steps(size);
  const float cached_size = static_cast<float>(size_steps) * tolerance;
  const float scale = face.scale_for_size(cached_size);
  // Converts cache pixels to 0..1 texture coordinates.
  const float texel = 1.0f / static_cast<float>(side_);

  for (const PositionedGlyph& g : face.layout(text, size, start)) {
    // The pen's whole pixel, and its fraction rounded to the cache's steps.
    float whole_x = std::floor(g.position.x);
    float whole_y = std::floor(g.position.y);
    int shift_x = steps(g.position.x - whole_x);
    int shift_y = steps(g.position.y - whole_y);
    // steps(1.0) is 10, so a fraction of 0.97 rounds to 10 and moves to the next whole pixel with
    // shift 0; shifts stay within 0..9.
    const int full = steps(1.0f);
    if (shift_x == full) {
      shift_x = 0;
      whole_x += 1.0f;
    }
    if (shift_y == full) {
      shift_y = 0;
      whole_y += 1.0f;
    }
    const Key key{g.glyph, size_steps, shift_x, shift_y};

    auto found = entries_.find(key);
    if (found == entries_.end()) {
      // The glyph is rasterised at its rounded shift, so every pen position with the same key
      // reuses these pixels.
      const geom::Vec2<float> shift{static_cast<float>(shift_x) * tolerance, static_cast<float>(shift_y) * tolerance};
      // No box means no pixels. The glyph is stored as empty so later lookups skip it without
      // rasterising again.
      const auto box = face.pixel_box(g.glyph, scale, shift);
      const auto width = static_cast<std::uint32_t>(box ? box->width() : 0);
      const auto height = static_cast<std::uint32_t>(box ? box->height() : 0);
      Entry entry;
      if (!box) {
        entry.empty = true;
      } else if (!fits_empty(width, height)) {
        // Clearing would not make room: keep the cache, and remember the glyph
        // as one that is not drawn.
        if (!warned_oversized_) {
          // Warns at most once for each cache.
          logging::warn("Glyph of {}x{} pixels does not fit the glyph cache; it is not drawn", width, height);
          warned_oversized_ = true;
        }
        entry.empty = true;
      } else {
        auto padded = allocate(width, height);
        if (!padded) {
          // Full: draw what is prepared so far, then start again on an empty cache.
          if (!batches.back().quads.empty() || !batches.back().uploads.empty()) batches.emplace_back();
          // Also drops entries made earlier in this call. Their quads in earlier batches stay
          // valid, and later uses of the same key are rasterised again. The second allocate
          // succeeds because fits_empty passed and the cache is now empty.
          clear();
          padded = allocate(width, height);
        }
        const auto coverage = face.rasterise(g.glyph, scale, shift, *box);
        // Zero-filled at four bytes per pixel, so the border stays transparent.
        GlyphUpload upload{*padded, std::vector<std::uint8_t>(std::size_t{padded->width} * padded->height * 4, 0)};
        for (int row = 0; row < box->height(); ++row) {
          for (int col = 0; col < box->width(); ++col) {
            // Skips the border row and column. With padded width 12, pixel (0, 0) starts at byte
            // (1 * 12 + 1) * 4 = 52.
            const std::size_t at =
                ((static_cast<std::size_t>(row) + border) * padded->width + static_cast<std::size_t>(col) + border) * 4;
            // White colour with coverage as alpha; the shader multiplies it by the text colour.
            upload.rgba[at + 0] = upload.rgba[at + 1] = upload.rgba[at + 2] = 255;
            upload.rgba[at + 3] = coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(box->width()) +
                                           static_cast<std::size_t>(col)];
          }
        }
        batches.back().uploads.push_back(std::move(upload));
        entry.box = *box;
        // The inner glyph area without its border: padded (100, 0, 12, 20) gives (101, 1, 10, 18).
        entry.rect = {padded->x + border, padded->y + border, padded->width - 2 * border, padded->height - 2 * border};
      }
      found = entries_.emplace(key, entry).first;
    }
    const Entry& e = found->second;
    if (e.empty) continue;
    GlyphQuad quad;
    // The whole-pixel pen plus the box. The fraction is already in the rasterised pixels: pen x
    // 10.34 gives whole 10 and shift 3, that is 0.3 pixel.
    quad.screen_min = {whole_x + static_cast<float>(e.box.x0), whole_y + static_cast<float>(e.box.y0)};
    quad.screen_max = {whole_x + static_cast<float>(e.box.x1), whole_y + static_cast<float>(e.box.y1)};
    // Rect x 101 on side 1024 gives about 0.0986.
    quad.texture_min = {static_cast<float>(e.rect.x) * texel, static_cast<float>(e.rect.y) * texel};
    quad.texture_max = {static_cast<float>(e.rect.x + e.rect.width) * texel,
                        static_cast<float>(e.rect.y + e.rect.height) * texel};
    batches.back().quads.push_back(quad);
  }
  return batches;
}

}  // namespace vistrel::font
