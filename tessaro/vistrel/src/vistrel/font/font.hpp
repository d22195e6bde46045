#pragma once
// Single-line text drawn into a framebuffer from a TrueType face through a
// 1024x1024 glyph-cache texture: one draw call of two triangles per visible
// glyph. Positions are framebuffer pixels, origin at the bottom left, y up.
// Main (GL) thread only.
#include "vistrel/error.hpp"
#include "vistrel/font/face.hpp"
#include "vistrel/font/glyph_cache.hpp"

#include "color/color.hpp"
#include "geom/rect.hpp"
#include "rastel/framebuffer/framebuffer.hpp"
#include "rastel/program.hpp"
#include "rastel/texture/texture2d.hpp"
#include "rastel/vertex/buffer.hpp"

#include <cstdint>
#include <expected>
#include <memory>
#include <string_view>
#include <vector>

namespace vistrel::context {
class Context;
}
namespace vistrel::shader_lib {
class ShaderLib;
}

namespace vistrel::font {

struct Vertex {
  geom::Vec2<float> a_pos;  // pixels, origin at the top left, y down
  geom::Vec2<float> a_vt;   // cache texture coordinate, 0..1
};
inline auto vertex_record(rastel::vertex::Tag<Vertex>) {
  using rastel::vertex::field;
  return rastel::vertex::record<Vertex>(field("a_pos", &Vertex::a_pos), field("a_vt", &Vertex::a_vt));
}

extern const std::string_view text_program_source;

class Font {
 public:
  inline static constexpr std::uint32_t cache_side = 1024;

  // The bytes of a TrueType file; an error when they do not hold one font.
  static std::expected<Font, Error> create(context::Context& context, std::vector<std::uint8_t> bytes);
  static std::expected<Font, Error> create_with(rastel::SharedContext context, const shader_lib::ShaderLib& shaders,
                                                std::vector<std::uint8_t> bytes);

  Font(Font&&) noexcept = default;
  Font& operator=(Font&&) noexcept = default;

  // The union of the glyphs' pixel boxes with the pen at `pos` (y down, so ink
  // above the baseline has smaller y): bottom_left holds the minima. All zero
  // when no glyph has pixels.
  geom::Rect<float> measure_at(std::string_view text, geom::Vec2<float> pos, float size) const;
  geom::Rect<float> measure(std::string_view text, float size) const { return measure_at(text, {0.0f, 0.0f}, size); }

  // The pen starts on the baseline at `pos`.
  void draw(rastel::Framebuffer& framebuffer, std::string_view text, geom::Vec2<float> pos, float size,
            color::Color<float> color);
  // Shifted left by align times the ink width: 0 left, 0.5 centred, 1 right.
  void draw_aligned(rastel::Framebuffer& framebuffer, std::string_view text, geom::Vec2<float> pos, float align,
                    float size, color::Color<float> color);

  const GlyphCache& cache() const { return cache_; }
  std::size_t upload_count() const { return uploads_; }

 private:
  Font(Face face, rastel::Texture2d texture, rastel::VertexBuffer<Vertex> vertices, rastel::Program program);

  Face face_;
  GlyphCache cache_;
  rastel::Texture2d texture_;
  rastel::VertexBuffer<Vertex> vertices_;
  rastel::Program program_;
  std::size_t uploads_ = 0;
};

}  // namespace vistrel::font
