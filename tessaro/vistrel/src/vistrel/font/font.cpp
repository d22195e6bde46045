/*
 * Draws single-line text by asking the glyph cache to turn it into batches. For each batch it
 * uploads the new glyph pixels into the cache texture, expands each quad into two triangles, and
 * issues one alpha-blended draw. create and create_with parse the face, then make an uninitialised
 * square texture of cache_side pixels, an empty dynamic vertex buffer and the text program. A bad
 * font returns an error, while a failed compile stops the program. measure_at works from the face
 * alone, without the cache, and draw_aligned uses it to move the pen by a fraction of the ink
 * width.
 */
#include "vistrel/font/font.hpp"

#include "vistrel/context.hpp"
#include "vistrel/shader_lib/shader_lib.hpp"

#include "logging/fatal.hpp"
#include "rastel/draw/draw.hpp"

namespace vistrel::font {

// The vertex stage maps layout pixels, top-left origin and y down, to clip space and flips y. With
// an 800x600 framebuffer, pixel (400, 150) gives pos (1.0, 0.5) and clip position (0.0, 0.5). The
// fragment stage multiplies the white, coverage-in-alpha cache texel by the colour.
const std::string_view text_program_source =
    "varying vec2 v_vt;\n"
    "\n"
    "#ifdef VERTEX_SHADER\n"
    "uniform ivec2 u_framebuffer_size;\n"
    "\n"
    "attribute vec2 a_vt;\n"
    "attribute vec2 a_pos;\n"
    "void main() {\n"
    "    v_vt = a_vt;\n"
    "    vec2 pos = 2.0 * a_pos / vec2(u_framebuffer_size);\n"
    "    gl_Position = vec4(pos.x - 1.0, 1.0 - pos.y, 0.0, 1.0);\n"
    "}\n"
    "#endif\n"
    "\n"
    "#ifdef FRAGMENT_SHADER\n"
    "uniform vec4 u_color;\n"
    "uniform sampler2D u_cache_texture;\n"
    "void main() {\n"
    "    gl_FragColor = texture2D(u_cache_texture, v_vt) * u_color;\n"
    "}\n"
    "#endif";

// The cache gets the same side as the texture, because its texture coordinates are pixel positions
// divided by that side.
Font::Font(Face face, rastel::Texture2d texture, rastel::VertexBuffer<Vertex> vertices, rastel::Program program)
    : face_(std::move(face)),
      cache_(cache_side),
      texture_(std::move(texture)),
      vertices_(std::move(vertices)),
      program_(std::move(program)) {}

// Takes the rastel context and shader library from the application context.
std::expected<Font, Error> Font::create(context::Context& context, std::vector<std::uint8_t> bytes) {
  return create_with(context.rastel_context(), context.shader_lib(), std::move(bytes));
}

std::expected<Font, Error> Font::create_with(rastel::SharedContext context, const shader_lib::ShaderLib& shaders,
                                             std::vector<std::uint8_t> bytes) {
  // Parsing comes first, so a bad font returns its error before any texture, buffer or program is
  // made.
  auto face = Face::parse(std::move(bytes));
  if (!face) return std::unexpected(std::move(face.error()));
  // Quads only point at rectangles the cache has uploaded, so the rest of the texture can stay
  // uninitialised.
  auto texture = rastel::Texture2d::new_uninitialized(context, {cache_side, cache_side});
  // Starts empty; draw refills it for every batch.
  auto vertices = rastel::VertexBuffer<Vertex>::new_dynamic(context, {});
  auto program = shaders.compile(text_program_source);
  // The source is part of the program: a failure here is a build fault.
  if (!program) logging::fatal("Failed to compile the text program", program.error().display());
  return Font(std::move(*face), std::move(texture), std::move(vertices), std::move(*program));
}

// Lays out at the exact size, not the cache's rounded one. Glyphs without a pixel box are skipped,
// and the result is grown as a union: boxes (0,-7)-(5,0) and (6,-5)-(10,2) give (0,-7)-(10,2).
geom::Rect<float> Font::measure_at(std::string_view text, geom::Vec2<float> pos, float size) const {
  const float scale = face_.scale_for_size(size);
  std::optional<geom::Rect<float>> bounds;
  for (const PositionedGlyph& g : face_.layout(text, size, pos)) {
    const auto box = face_.pixel_box(g.glyph, scale, g.position);
    if (!box) continue;
    const geom::Rect<float> r{{static_cast<float>(box->x0), static_cast<float>(box->y0)},
                              {static_cast<float>(box->x1), static_cast<float>(box->y1)}};
    if (!bounds) {
      bounds = r;
    } else {
      bounds->bottom_left = {std::min(bounds->bottom_left.x, r.bottom_left.x),
                             std::min(bounds->bottom_left.y, r.bottom_left.y)};
      bounds->top_right = {std::max(bounds->top_right.x, r.top_right.x), std::max(bounds->top_right.y, r.top_right.y)};
    }
  }
  // Zero when nothing is visible, so draw_aligned does not shift an empty text.
  return bounds.value_or(geom::Rect<float>{{0.0f, 0.0f}, {0.0f, 0.0f}});
}

void Font::draw(rastel::Framebuffer& framebuffer, std::string_view text, geom::Vec2<float> pos, float size,
                color::Color<float> color) {
  // The size is used twice: to flip y and as the shader's framebuffer size. With a height of 600,
  // a pos.y of 100 becomes layout y 500.
  const auto fb_size = framebuffer.get_size();
  // The caller's origin is the bottom left; the layout's is the top left.
  const geom::Vec2<float> start{pos.x, static_cast<float>(fb_size.y) - pos.y};
  rastel::draw::DrawParameters parameters;
  parameters.blend_mode = rastel::draw::BlendMode::Alpha;

  // Order matters: each batch's uploads must precede its draw, and its draw must be issued before
  // the next batch's uploads reuse texture space after a cache clear.
  for (const GlyphBatch& batch : cache_.prepare(face_, text, start, size)) {
    for (const GlyphUpload& upload : batch.uploads) {
      texture_.sub_image({upload.rect.x, upload.rect.y}, {upload.rect.width, upload.rect.height}, upload.rgba);
      // Counts texture uploads across all draws; read through upload_count.
      ++uploads_;
    }
    // The one buffer is reused, so it is emptied first, or vertices of earlier batches would be
    // drawn again.
    auto& list = vertices_.data_mut();
    list.clear();
    for (const GlyphQuad& q : batch.quads) {
      // Corners min-min, max-min, max-max and min-max. Triangles (v0, v1, v2) and (v0, v2, v3)
      // cover the quad, and each corner's texture coordinate follows its screen corner.
      const Vertex v0{q.screen_min, q.texture_min};
      const Vertex v1{{q.screen_max.x, q.screen_min.y}, {q.texture_max.x, q.texture_min.y}};
      const Vertex v2{q.screen_max, q.texture_max};
      const Vertex v3{{q.screen_min.x, q.screen_max.y}, {q.texture_min.x, q.texture_max.y}};
      list.insert(list.end(), {v0, v1, v2, v0, v2, v3});
    }
    // The texture goes in as a pointer uniform, and the buffer holds just this batch's quads.
    rastel::draw::draw(framebuffer, program_, rastel::draw::DrawMode::triangles(), vertices_,
                       std::make_tuple(rastel::uniform::uniform("u_color", color),
                                       rastel::uniform::uniform("u_cache_texture", static_cast<const rastel::Texture2d*>(&texture_)),
                                       rastel::uniform::uniform("u_framebuffer_size", fb_size)),
                       parameters);
  }
}

// Measuring at the origin gives the ink width regardless of pos. A width of 40 with align 0.5 puts
// the pen 20 pixels left of pos.x.
void Font::draw_aligned(rastel::Framebuffer& framebuffer, std::string_view text, geom::Vec2<float> pos, float align,
                        float size, color::Color<float> color) {
  const geom::Rect<float> box = measure(text, size);
  const float width = box.top_right.x - box.bottom_left.x;
  draw(framebuffer, text, {pos.x - width * align, pos.y}, size, color);
}

}  // namespace vistrel::font
