/*
 * Wraps stb_truetype for a single font. Parse checks the bytes (length, exactly one font, table
 * bounds) before initialising the library's font info. The Face then owns those bytes inside a
 * heap State, because stbtt_fontinfo keeps pointing into them and a move must not relocate them.
 * Layout turns UTF-8 text into glyph indices and pen positions, advancing by each glyph's
 * horizontal metric and kerning it against the previous glyph. pixel_box and rasterise then size
 * and fill a coverage bitmap for one glyph at one sub-pixel shift.
 */
#include "vistrel/font/face.hpp"

#include "utf8/utf8.hpp"

#include <stb_truetype.h>

#include <cmath>
#include <fmt/format.h>

namespace vistrel::font {

struct Face::State {
  std::vector<std::uint8_t> bytes;
  stbtt_fontinfo info{};
};

namespace {

// Big-endian, as font tables store their integers.
std::uint32_t read_u32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
         std::uint32_t{b[at + 3]};
}
std::uint16_t read_u16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}

// stb_truetype trusts the table directory; check that every table lies inside
// the data before handing it over, so truncated or garbage files are errors.
std::optional<std::string> check_tables(const std::vector<std::uint8_t>& b, std::size_t font_offset) {
  if (font_offset + 12 > b.size()) return "font header is truncated";
  const std::size_t tables = read_u16(b, font_offset + 4);
  // Each directory entry is 16 bytes after the 12-byte header; for example, 10 tables need 12 +
  // 160 = 172 bytes from the font's offset.
  if (font_offset + 12 + tables * 16 > b.size()) return "table directory is truncated";
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t entry = font_offset + 12 + i * 16;
    // Widened to 64 bits so that offset plus length cannot wrap, for example 0xFFFFFFFF + 2.
    const std::uint64_t offset = read_u32(b, entry + 8);
    const std::uint64_t length = read_u32(b, entry + 12);
    if (offset + length > b.size()) {
      // The entry's first four bytes are the table's tag, quoted in the message.
      return fmt::format("table {} lies outside the data", std::string(b.begin() + static_cast<long>(entry),
                                                                        b.begin() + static_cast<long>(entry) + 4));
    }
  }
  return std::nullopt;
}

}  // namespace

Face::Face(std::unique_ptr<State> state) : state_(std::move(state)) {}
Face::Face(Face&&) noexcept = default;
Face& Face::operator=(Face&&) noexcept = default;
Face::~Face() = default;

std::expected<Face, Error> Face::parse(std::vector<std::uint8_t> bytes) {
  auto state = std::make_unique<State>();
  state->bytes = std::move(bytes);
  const auto& b = state->bytes;
  if (b.size() < 12) return std::unexpected(Error("Failed to parse font", "the data is too short"));
  // "ttcf" is the tag that begins a TrueType collection.
  const bool collection = b[0] == 't' && b[1] == 't' && b[2] == 'c' && b[3] == 'f';
  const int fonts = stbtt_GetNumberOfFonts(b.data());
  if (!collection && fonts != 1) {
    return std::unexpected(Error("Failed to parse font", "not a TrueType or OpenType font"));
  }
  if (collection && fonts != 1) {
    return std::unexpected(Error("Failed to parse font", fmt::format("the collection holds {} fonts, not one", fonts)));
  }
  // The offset of a collection's one font follows its 12-byte header.
  if (collection && b.size() < 16) return std::unexpected(Error("Failed to parse font", "the data is too short"));
  // For a plain font this is 0; for a collection it is read from the header's first offset entry,
  // which is why 16 bytes were required.
  const int offset = stbtt_GetFontOffsetForIndex(b.data(), 0);
  if (offset < 0) return std::unexpected(Error("Failed to parse font", "no font at index 0"));
  if (auto problem = check_tables(b, static_cast<std::size_t>(offset))) {
    return std::unexpected(Error("Failed to parse font", *problem));
  }
  // stb_truetype reads the tables only after the bounds check above has passed.
  if (stbtt_InitFont(&state->info, b.data(), offset) == 0) {
    return std::unexpected(Error("Failed to parse font", "required tables are missing"));
  }
  return Face(std::move(state));
}

float Face::scale_for_size(float size) const { return stbtt_ScaleForPixelHeight(&state_->info, size); }

bool Face::has_glyph(char32_t code_point) const {
  return stbtt_FindGlyphIndex(&state_->info, static_cast<int>(code_point)) != 0;
}

std::vector<PositionedGlyph> Face::layout(std::string_view text, float size, geom::Vec2<float> start) const {
  const float scale = scale_for_size(size);
  std::vector<PositionedGlyph> glyphs;
  float x = start.x;
  int previous = -1;
  for (const char32_t c : utf8::decode(text)) {
    const int glyph = stbtt_FindGlyphIndex(&state_->info, static_cast<int>(c));
    // Kerning is added between pairs only, so the first glyph sits at start.x; both kerning and
    // advance are in font units and use the same scale.
    if (previous >= 0) x += scale * static_cast<float>(stbtt_GetGlyphKernAdvance(&state_->info, previous, glyph));
    glyphs.push_back({glyph, {x, start.y}});
    int advance = 0, left_side_bearing = 0;
    stbtt_GetGlyphHMetrics(&state_->info, glyph, &advance, &left_side_bearing);
    x += scale * static_cast<float>(advance);
    previous = glyph;
  }
  return glyphs;
}

std::optional<PixelBox> Face::pixel_box(int glyph, float scale, geom::Vec2<float> position) const {
  if (stbtt_IsGlyphEmpty(&state_->info, glyph)) return std::nullopt;
  // The whole-pixel part is taken off so stb sees only a shift in [0, 1), and is added back to the
  // box afterwards. For example, x = 12.3 gives a shift of 0.3 and dx = 12, while -0.25 gives -1
  // and 0.75.
  const float whole_x = std::floor(position.x);
  const float whole_y = std::floor(position.y);
  PixelBox box;
  stbtt_GetGlyphBitmapBoxSubpixel(&state_->info, glyph, scale, scale, position.x - whole_x, position.y - whole_y,
                                  &box.x0, &box.y0, &box.x1, &box.y1);
  if (box.x1 <= box.x0 || box.y1 <= box.y0) return std::nullopt;
  const int dx = static_cast<int>(whole_x);
  const int dy = static_cast<int>(whole_y);
  return PixelBox{box.x0 + dx, box.y0 + dy, box.x1 + dx, box.y1 + dy};
}

std::vector<std::uint8_t> Face::rasterise(int glyph, float scale, geom::Vec2<float> shift, const PixelBox& box) const {
  // The stride passed equals the width, so rows are packed with one byte per pixel and no padding.
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(box.width()) * static_cast<std::size_t>(box.height()));
  stbtt_MakeGlyphBitmapSubpixel(&state_->info, coverage.data(), box.width(), box.height(), box.width(), scale, scale,
                                shift.x, shift.y, glyph);
  return coverage;
}

}  // namespace vistrel::font
