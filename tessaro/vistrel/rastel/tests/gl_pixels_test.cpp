// Real pixels: Mesa's software renderer through a headless EGL context. Each
// test renders into a 64 x 64 colour texture with a depth renderbuffer and reads
// a few pixels back with a tolerance.
#include "rastel/rastel.hpp"
#include "rastel_egl_test_context/egl_context.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using color::Color;
using rastel::Framebuffer;
using rastel::Program;
using rastel::Texture2d;
using rastel::VertexBuffer;
using rastel::draw::DrawMode;
using rastel::draw::DrawParameters;
using rastel::uniform::uniform;
using rastel::uniform::uniform_ref;

// ---- records

struct Vertex {
  geom::Vec3<float> a_pos;
  geom::Vec2<float> a_vt;
};
// The field names here are the attribute names the shaders below declare.
inline auto vertex_record(rastel::vertex::Tag<Vertex>) {
  using rastel::vertex::field;
  return rastel::vertex::record<Vertex>(field("a_pos", &Vertex::a_pos), field("a_vt", &Vertex::a_vt));
}

// Per-instance data: instanced_vertex adds i_offset to each quad vertex and passes i_color through
// as the fragment colour.
struct Instance {
  geom::Vec2<float> i_offset;
  Color<float> i_color;
};
inline auto vertex_record(rastel::vertex::Tag<Instance>) {
  using rastel::vertex::field;
  return rastel::vertex::record<Instance>(field("i_offset", &Instance::i_offset), field("i_color", &Instance::i_color));
}

struct SolidUniforms {
  Color<float> u_color;
  float u_missing;  // no program declares it
};
// u_missing is listed so that a draw carries a uniform name the program lacks; the first draw case
// expects it to be skipped without harm.
constexpr auto uniform_record(rastel::uniform::Tag<SolidUniforms>) {
  using rastel::uniform::field;
  return rastel::uniform::record<SolidUniforms>(field("u_color", &SolidUniforms::u_color),
                                                field("u_missing", &SolidUniforms::u_missing));
}

// A counter-clockwise rectangle from (x0, y0) to (x1, y1) at depth z, texture
// coordinates 0..1 over it.
std::vector<Vertex> rectangle(float x0, float y0, float x1, float y1, float z = 0.0f) {
  // Two triangles, (x0,y0)-(x1,y0)-(x1,y1) and (x0,y0)-(x1,y1)-(x0,y1), both counter-clockwise
  // with y up; rectangle(-1,-1,1,1) covers all of clip space.
  return {{{x0, y0, z}, {0, 0}}, {{x1, y0, z}, {1, 0}}, {{x1, y1, z}, {1, 1}},
          {{x0, y0, z}, {0, 0}}, {{x1, y1, z}, {1, 1}}, {{x0, y1, z}, {0, 1}}};
}

// ---- shaders (GLSL ES 1.00, as the engine's shader library writes them)

constexpr const char* solid_vertex = R"(#version 100
attribute vec3 a_pos;
void main() {
    gl_PointSize = 8.0;
    gl_Position = vec4(a_pos, 1.0);
})";
constexpr const char* solid_fragment = R"(#version 100
precision mediump float;
uniform vec4 u_color;
void main() { gl_FragColor = u_color; })";

// A quad of half-size 0.25 drawn at offset (-0.5,-0.5) covers clip x and y from -0.75 to -0.25.
constexpr const char* instanced_vertex = R"(#version 100
attribute vec3 a_pos;
attribute vec2 i_offset;
attribute vec4 i_color;
varying vec4 v_color;
void main() {
    v_color = i_color;
    gl_Position = vec4(a_pos.xy + i_offset, a_pos.z, 1.0);
})";
constexpr const char* varying_fragment = R"(#version 100
precision mediump float;
varying vec4 v_color;
void main() { gl_FragColor = v_color; })";

constexpr const char* textured_vertex = R"(#version 100
attribute vec3 a_pos;
attribute vec2 a_vt;
varying vec2 v_vt;
void main() {
    v_vt = a_vt;
    gl_Position = vec4(a_pos, 1.0);
})";
// Samples at the interpolated coordinate, so the full quad maps the whole texture onto the target.
constexpr const char* textured_fragment = R"(#version 100
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_vt;
void main() { gl_FragColor = texture2D(u_texture, v_vt); })";
// Red from one sampler, green from the other.
constexpr const char* two_textures_fragment = R"(#version 100
precision mediump float;
uniform sampler2D u_a;
uniform sampler2D u_b;
varying vec2 v_vt;
void main() { gl_FragColor = vec4(texture2D(u_a, v_vt).r, texture2D(u_b, v_vt).g, 0.0, 1.0); })";

constexpr Color<float> black{0, 0, 0, 1};
constexpr Color<float> red{1, 0, 0, 1};
constexpr Color<float> green{0, 1, 0, 1};
constexpr Color<float> blue{0, 0, 1, 1};

// Passes when the largest absolute channel difference is within tolerance; 0.02 allows about five
// steps of 1/255 (5/255 ≈ 0.0196). On failure it prints both colours.
testing::AssertionResult near(const Color<float>& actual, const Color<float>& expected, float tolerance = 0.02f) {
  const float d = std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g),
                            std::abs(actual.b - expected.b), std::abs(actual.a - expected.a)});
  if (d <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b << ", "
                                     << actual.a << ") is not near (" << expected.r << ", " << expected.g << ", "
                                     << expected.b << ", " << expected.a << ")";
}

class Pixels : public testing::Test {
 protected:
  // Members are made in declaration order: gl must come first, and target must come after color
  // and depth, because target points at them.
  rastel::SharedContext gl = rastel_egl_test_context::shared().rastel_context();
  // A raw texture, as the shadow maps make theirs: it must have storage to
  // render into.
  Texture2d color = Texture2d::new_raw(gl, {64, 64});
  rastel::Renderbuffer depth = rastel::Renderbuffer::new_depth(gl, {64, 64});
  // The framebuffer keeps pointers to color and depth; members are destroyed in reverse order, so
  // both outlive it.
  Framebuffer target{gl, &color, &depth};

  // Clears colour to black and depth to 1.0, the far end, so the first depth-tested draw of a test
  // passes.
  void SetUp() override { rastel::draw::clear(target, black, 1.0f); }

  // Reports each compile or link failure with the text from display().
  Program link(const char* vertex, const char* fragment) {
    auto vs = rastel::Shader::create(gl, rastel::ShaderType::Vertex, vertex);
    auto fs = rastel::Shader::create(gl, rastel::ShaderType::Fragment, fragment);
    EXPECT_TRUE(vs.has_value()) << vs.error().display();
    EXPECT_TRUE(fs.has_value()) << fs.error().display();
    auto program = Program::create(gl, {&*vs, &*fs});
    EXPECT_TRUE(program.has_value()) << program.error().display();
    return std::move(*program);
  }

  // Reads the whole colour attachment back for every pixel asked for; row 0 is the bottom of the
  // target, as the image-row test relies on.
  Color<float> pixel(std::size_t x, std::size_t y) const { return target.read_color().get_pixel(x, y); }

  VertexBuffer<Vertex> buffer(std::vector<Vertex> v) { return VertexBuffer<Vertex>::new_static(gl, std::move(v)); }
};

// Window pixel = (clip + 1) / 2 * 64. The red instance spans clip -0.75..-0.25, so pixels 8..24 on
// both axes, and (16,16) is red. Green spans 40..56, so (48,48) is green. The centre and (48,16)
// stay black.
TEST_F(Pixels, InstancedQuadsLandAtTheirOffsetsInTheirColours) {
  Program program = link(instanced_vertex, varying_fragment);
  auto quad = buffer(rectangle(-0.25f, -0.25f, 0.25f, 0.25f));
  auto instances = VertexBuffer<Instance>::new_dynamic(gl, {{{-0.5f, -0.5f}, red}, {{0.5f, 0.5f}, green}});
  rastel::draw::draw(target, program, DrawMode::triangles(), rastel::vertex::instanced(quad, instances),
                     rastel::uniform::NoUniforms{}, DrawParameters{});
  EXPECT_TRUE(near(pixel(16, 16), red));
  EXPECT_TRUE(near(pixel(48, 48), green));
  EXPECT_TRUE(near(pixel(32, 32), black));
  EXPECT_TRUE(near(pixel(48, 16), black));

  // The instance list is rewritten in place and uploaded again at the next draw.
  instances.data_mut()[0] = {{0.5f, -0.5f}, blue};
  // Popping the green instance leaves one, so (48,48) must be black after the redraw.
  instances.data_mut().pop_back();
  // std::nullopt leaves depth untouched; only colour needs resetting between the two draws.
  rastel::draw::clear(target, black, std::nullopt);
  rastel::draw::draw(target, program, DrawMode::triangles(), rastel::vertex::instanced(quad, instances),
                     rastel::uniform::NoUniforms{}, DrawParameters{});
  EXPECT_TRUE(near(pixel(48, 16), blue));
  EXPECT_TRUE(near(pixel(16, 16), black));
  EXPECT_TRUE(near(pixel(48, 48), black));
}

TEST_F(Pixels, DrawCasesOnRealPixels) {
  Program solid = link(solid_vertex, solid_fragment);
  Program instanced = link(instanced_vertex, varying_fragment);
  auto full = buffer(rectangle(-1, -1, 1, 1));
  // Both triangles are wound clockwise. For (-1,-1),(1,1),(1,-1) the signed area is 2·0 − 2·2 =
  // −4, and the second triangle gives the same. Together they still cover the whole target, so
  // back-face culling removes every pixel.
  auto clockwise = buffer({{{-1, -1, 0}, {}}, {{1, 1, 0}, {}}, {{1, -1, 0}, {}}, {{-1, -1, 0}, {}}, {{-1, 1, 0}, {}}, {{1, 1, 0}, {}}});
  auto empty = buffer({});
  // One vertex at the centre, pixel 32. With gl_PointSize 8 it covers pixels 28..36 on both axes,
  // so (30,30) and (33,33) are red and (20,20) is not.
  auto point = buffer({{{0, 0, 0}, {}}});
  // y = 0.01 lands at window y (0.01+1)/2*64 = 32.32, inside row 32 (centre 32.5) and off the row
  // boundary at exactly 32.0, so row 32 is lit and row 40 is not.
  auto line = buffer({{{-1, 0.01f, 0}, {}}, {{1, 0.01f, 0}, {}}});
  // Drawn with the full quad, which alone would cover everything, so a black centre shows that
  // zero instances drew nothing.
  auto no_instances = VertexBuffer<Instance>::new_dynamic(gl, {});
  const SolidUniforms uniforms{red, 0.0f};

  struct Case {
    const char* name;
    std::function<void()> draw;
    std::vector<std::pair<geom::Vec2<std::size_t>, Color<float>>> expected;
  };
  const std::vector<Case> cases = {
      {"a full-screen quad covers everything, uniform names the program lacks are skipped",
       [&] { rastel::draw::draw(target, solid, DrawMode::triangles(), full, uniforms, DrawParameters{}); },
       {{{0, 0}, red}, {{63, 63}, red}}},
      {"an empty buffer draws nothing",
       [&] { rastel::draw::draw(target, solid, DrawMode::triangles(), empty, uniforms, DrawParameters{}); },
       {{{32, 32}, black}}},
      {"zero instances draw nothing",
       [&] {
         rastel::draw::draw(target, instanced, DrawMode::triangles(), rastel::vertex::instanced(full, no_instances),
                            rastel::uniform::NoUniforms{}, DrawParameters{});
       },
       {{{32, 32}, black}}},
      {"a viewport limits the drawing to its rectangle",
       [&] {
         DrawParameters p;
         // The viewport covers the left half of the 64-wide target, so the full-screen quad
         // shrinks into it: (16,32) is red and (48,32) stays black.
         p.viewport = geom::Rect<std::uint64_t>{{0, 0}, {32, 64}};
         rastel::draw::draw(target, solid, DrawMode::triangles(), full, uniforms, p);
       },
       {{{16, 32}, red}, {{48, 32}, black}}},
      {"back faces are culled only when asked",
       [&] {
         DrawParameters p;
         p.cull_face = rastel::draw::CullFace::Back;
         rastel::draw::draw(target, solid, DrawMode::triangles(), clockwise, uniforms, p);
       },
       {{{32, 32}, black}}},
      {"without culling both windings draw",
       [&] { rastel::draw::draw(target, solid, DrawMode::triangles(), clockwise, uniforms, DrawParameters{}); },
       {{{32, 32}, red}}},
      {"a point takes its size from the vertex shader",
       [&] { rastel::draw::draw(target, solid, DrawMode::points(), point, uniforms, DrawParameters{}); },
       {{{30, 30}, red}, {{33, 33}, red}, {{20, 20}, black}}},
      {"a line of two vertices",
       [&] { rastel::draw::draw(target, solid, DrawMode::lines(1.0f), line, uniforms, DrawParameters{}); },
       {{{5, 32}, red}, {{5, 40}, black}}},
  };
  // Each case starts from a black, far-depth target, so no case sees pixels or depth left by
  // another.
  for (const Case& c : cases) {
    rastel::draw::clear(target, black, 1.0f);
    c.draw();
    for (const auto& [at, expected] : c.expected) {
      EXPECT_TRUE(near(pixel(at.x, at.y), expected)) << c.name << " at (" << at.x << ", " << at.y << ")";
    }
  }
}

TEST_F(Pixels, AlphaBlendingMixesWithWhatIsThere) {
  Program solid = link(solid_vertex, solid_fragment);
  auto full = buffer(rectangle(-1, -1, 1, 1));
  struct Case {
    std::optional<rastel::draw::BlendMode> blend;
    Color<float> expected;
  };
  // Red at alpha 0.5 over blue (0,0,1,1). Alpha blending gives rgb 0.5·src + 0.5·dst = (0.5,0,0.5)
  // and alpha 0.5·0.5 + 0.5·1 = 0.75. Without blending the source is written as it is, alpha 0.5
  // included.
  for (const Case& c : {Case{rastel::draw::BlendMode::Alpha, {0.5f, 0.0f, 0.5f, 0.75f}}, Case{std::nullopt, {1.0f, 0.0f, 0.0f, 0.5f}}}) {
    rastel::draw::clear(target, blue, std::nullopt);
    DrawParameters p;
    p.blend_mode = c.blend;
    rastel::draw::draw(target, solid, DrawMode::triangles(), full, uniform("u_color", Color<float>{1, 0, 0, 0.5f}), p);
    EXPECT_TRUE(near(pixel(32, 32), c.expected)) << (c.blend ? "blended" : "not blended");
  }
}

TEST_F(Pixels, DepthTestKeepsTheNearerSurfaceWhenAsked) {
  Program solid = link(solid_vertex, solid_fragment);
  auto near_quad = buffer(rectangle(-1, -1, 1, 1, -0.5f));
  auto far_quad = buffer(rectangle(-1, -1, 1, 1, 0.5f));
  struct Case {
    const char* name;
    std::optional<rastel::draw::DepthFunc> depth_func;
    bool write_depth;
    Color<float> expected;
  };
  // Window depth is (z+1)/2: the near quad is at 0.25 and the far one at 0.75, against a cleared
  // 1.0. Less fails for 0.75 < 0.25, so red stays. Greater passes for 0.75 > 0.25. Without depth
  // writes the buffer stays 1.0, so Less passes for 0.75 < 1.0.
  const Case cases[] = {
      {"less keeps the near red", rastel::draw::DepthFunc::Less, true, red},
      {"greater lets the far green through", rastel::draw::DepthFunc::Greater, true, green},
      {"absent passes everything", std::nullopt, true, green},
      {"less without depth writes lets the later draw through", rastel::draw::DepthFunc::Less, false, green},
  };
  for (const Case& c : cases) {
    rastel::draw::clear(target, black, 1.0f);
    DrawParameters first;
    // The first draw always tests with Less so that it passes against the cleared 1.0; only
    // write_depth decides whether its 0.25 is stored.
    first.depth_func = rastel::draw::DepthFunc::Less;
    first.write_depth = c.write_depth;
    rastel::draw::draw(target, solid, DrawMode::triangles(), near_quad, uniform("u_color", red), first);
    DrawParameters second;
    second.depth_func = c.depth_func;
    rastel::draw::draw(target, solid, DrawMode::triangles(), far_quad, uniform("u_color", green), second);
    EXPECT_TRUE(near(pixel(32, 32), c.expected)) << c.name;
  }
}

TEST_F(Pixels, ImageRowsKeepTheirStoredOrderAndNonPowerOfTwoTexturesSample) {
  Program textured = link(textured_vertex, textured_fragment);
  auto full = buffer(rectangle(-1, -1, 1, 1));
  // First stored row red, second blue: red at v = 0, the bottom of the target.
  auto rows = Texture2d::from_image(gl, {2, 2, {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255}});
  rastel::draw::draw(target, textured, DrawMode::triangles(), full, uniform_ref("u_texture", rows), DrawParameters{});
  // Rows 2 and 61 lie well inside each half, away from the linear blend between the two texels
  // around the middle row.
  EXPECT_TRUE(near(pixel(32, 2), red));
  EXPECT_TRUE(near(pixel(32, 61), blue));

  // A 3 x 1 texture has no mipmaps and keeps linear minification: it samples
  // (a mipmapped filter without mipmaps would make it incomplete and black).
  auto strip = Texture2d::from_image(gl, {3, 1, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255}});
  // The target has the strip's size, so pixel i's centre samples u = (i+0.5)/3, the centre of
  // texel i, and reads that texel unmixed.
  Texture2d small = Texture2d::new_uninitialized(gl, {3, 1});
  Framebuffer small_target = Framebuffer::new_color(gl, small);
  rastel::draw::draw(small_target, textured, DrawMode::triangles(), full, uniform_ref("u_texture", strip), DrawParameters{});
  const auto data = small_target.read_color();
  EXPECT_TRUE(near(data.get_pixel(0, 0), red));
  EXPECT_TRUE(near(data.get_pixel(1, 0), green));
  EXPECT_TRUE(near(data.get_pixel(2, 0), blue));
}

TEST_F(Pixels, PowerOfTwoImagesAreMipmappedWhenMinified) {
  Program textured = link(textured_vertex, textured_fragment);
  auto full = buffer(rectangle(-1, -1, 1, 1));
  // A one-texel black and white checkerboard seen at 1/64 of its size averages to grey.
  rastel::texture::Image checker{256, 256, {}};
  // Pixels are appended row by row, four bytes each, giving 256·256·4 = 262144 bytes; texels with
  // an even x + y are white, the others black.
  for (std::uint32_t y = 0; y < 256; ++y) {
    for (std::uint32_t x = 0; x < 256; ++x) {
      const std::uint8_t v = (x + y) % 2 == 0 ? 255 : 0;
      checker.pixels.insert(checker.pixels.end(), {v, v, v, 255});
    }
  }
  auto texture = Texture2d::from_image(gl, std::move(checker));
  Texture2d small = Texture2d::new_uninitialized(gl, {4, 4});
  Framebuffer small_target = Framebuffer::new_color(gl, small);
  rastel::draw::draw(small_target, textured, DrawMode::triangles(), full, uniform_ref("u_texture", texture), DrawParameters{});
  const auto data = small_target.read_color();
  for (std::size_t y = 0; y < 4; ++y) {
    for (std::size_t x = 0; x < 4; ++x) {
      // The wider 0.05 tolerance leaves room for the filtering that produces the grey.
      EXPECT_TRUE(near(data.get_pixel(x, y), {0.5f, 0.5f, 0.5f, 1.0f}, 0.05f)) << x << ", " << y;
    }
  }
}

TEST_F(Pixels, TextureUnitsAreCountedPerDrawInWalkOrder) {
  Program program = link(textured_vertex, two_textures_fragment);
  auto full = buffer(rectangle(-1, -1, 1, 1));
  // new_with fills each texel from the function; one texel makes each texture a single flat
  // colour.
  auto a = Texture2d::new_with(gl, {1, 1}, [](auto) { return red; });
  auto b = Texture2d::new_with(gl, {1, 1}, [](auto) { return green; });
  auto unused = Texture2d::new_with(gl, {1, 1}, [](auto) { return blue; });
  const Color<float> yellow{1, 1, 0, 1};
  // b first, an unknown name in between, then a; then a call that uses fewer units.
  rastel::draw::draw(target, program, DrawMode::triangles(), full,
                     rastel::uniform::set(uniform_ref("u_b", b), uniform_ref("u_unknown", unused), uniform_ref("u_a", a)),
                     DrawParameters{});
  // Yellow means u_a read red from a and u_b read green from b, although b came first and an
  // unknown name lay between them.
  EXPECT_TRUE(near(pixel(32, 32), yellow));
  rastel::draw::draw(target, program, DrawMode::triangles(), full,
                     rastel::uniform::set(uniform_ref("u_a", b), uniform_ref("u_b", a)), DrawParameters{});
  EXPECT_TRUE(near(pixel(32, 32), black));  // green has no red, red has no green
  // The same pairs as the first draw, in a shorter set; yellow again shows that this call binds
  // its own textures in its own order.
  rastel::draw::draw(target, program, DrawMode::triangles(), full,
                     rastel::uniform::set(uniform_ref("u_a", a), uniform_ref("u_b", b)), DrawParameters{});
  EXPECT_TRUE(near(pixel(32, 32), yellow));
}

TEST_F(Pixels, CompileAndLinkErrorsCarryTheDriverLog) {
  // Fails to compile; the log must hold more than one character, so an empty or one-byte driver
  // log does not pass.
  auto broken = rastel::Shader::create(gl, rastel::ShaderType::Fragment, "#version 100\nvoid main() { oops }");
  ASSERT_FALSE(broken.has_value());
  EXPECT_TRUE(broken.error().display().starts_with("Shader compilation failed:\n"));
  EXPECT_GT(broken.error().log.size(), 1u);

  // Compiles alone, but the only stage has no main, so linking fails.
  auto vs = rastel::Shader::create(gl, rastel::ShaderType::Vertex, "#version 100\nvoid f() {}");
  ASSERT_TRUE(vs.has_value());
  auto program = Program::create(gl, {&*vs});
  ASSERT_FALSE(program.has_value());
  EXPECT_TRUE(program.error().display().starts_with("Program link failed:\n"));
}

TEST_F(Pixels, ProgramTablesListWhatTheDriverKept) {
  Program program = link(textured_vertex, two_textures_fragment);
  EXPECT_NE(program.find_attribute("a_pos"), nullptr);
  EXPECT_NE(program.find_attribute("a_vt"), nullptr);
  EXPECT_NE(program.find_uniform("u_a"), nullptr);
  // u_texture belongs only to textured_fragment, so this program has no such uniform and the
  // lookup gives null.
  EXPECT_EQ(program.find_uniform("u_texture"), nullptr);
  gl->check_errors();
}

}  // namespace
