/*
 * Tests draw, draw_indexed and clear against a fake GL that logs each call as text. The tests
 * check which calls a draw makes and in what order, how record fields map to program attributes
 * and divisors, how uniform sets are written by type and name, when a draw issues nothing, and
 * which bad inputs end the process with code 101 and a given message. Each case builds its own
 * DrawFixture and clears the log just before the step it checks.
 */
#include "rastel/draw/draw.hpp"

#include "fake_rastel.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using rastel::Framebuffer;
using rastel::Program;
using rastel::Texture2d;
using rastel::VertexBuffer;
using rastel::draw::DrawMode;
using rastel::draw::DrawParameters;
using rastel::uniform::uniform;
using rastel::uniform::uniform_ref;
using rastel_test::call;
using rastel_test::FakeRastel;

// Stride 12 bytes: a_pos takes 8 bytes at offset 0 and a_unused sits at offset 8. The instanced
// test expects exactly this stride.
struct QuadVertex {
  geom::Vec2<float> a_pos;
  float a_unused;  // not in the program, as if optimised out
};
inline auto vertex_record(rastel::vertex::Tag<QuadVertex>) {
  using rastel::vertex::field;
  return rastel::vertex::record<QuadVertex>(field("a_pos", &QuadVertex::a_pos), field("a_unused", &QuadVertex::a_unused));
}

// Stride 24 bytes: i_color's four floats are at offset 0 and i_offset at offset 16, as the
// instanced test's pointer calls expect.
struct Instance {
  color::Color<float> i_color;
  geom::Vec2<float> i_offset;
};
inline auto vertex_record(rastel::vertex::Tag<Instance>) {
  using rastel::vertex::field;
  return rastel::vertex::record<Instance>(field("i_color", &Instance::i_color), field("i_offset", &Instance::i_offset));
}

// u_missing has no matching program uniform, so walks skip it. u_texture goes through the pointer
// path, which would write nothing for a null pointer.
struct ViewUniforms {
  color::Color<float> u_color;
  const Texture2d* u_texture;
  float u_missing;
};
constexpr auto uniform_record(rastel::uniform::Tag<ViewUniforms>) {
  using rastel::uniform::field;
  return rastel::uniform::record<ViewUniforms>(field("u_color", &ViewUniforms::u_color),
                                               field("u_texture", &ViewUniforms::u_texture),
                                               field("u_missing", &ViewUniforms::u_missing));
}

// A program with a_pos at 0, i_offset at 1, i_color at 2 and a_normal at 3
// (which no record provides); uniforms u_color 0, u_texture 1, u_other 2, u_size 3, u_mvp 4.
struct DrawFixture : FakeRastel {
  // The interface lists are filled before Program::create so the linked program sees these names.
  // The shader source is left empty.
  Program program = [this] {
    gl.interface.attributes = {{"a_pos"}, {"i_offset"}, {"i_color"}, {"a_normal"}};
    gl.interface.uniforms = {{"u_color"}, {"u_texture"}, {"u_other"}, {"u_size"}, {"u_mvp"}};
    auto shader = rastel::Shader::create(context, rastel::ShaderType::Vertex, "");
    auto linked = Program::create(context, {&*shader});
    return std::move(*linked);
  }();
  // The program's GL name, used in the expected glUseProgram calls.
  GLuint p = program.handle().name;
  Framebuffer window = Framebuffer::window(context);

  // The window is rebuilt after the context size is set, then the setup calls are cleared so each
  // test starts from an empty log.
  DrawFixture() {
    context->set_size({800, 600});
    window = Framebuffer::window(context);
    gl.clear_calls();
  }

  // n default-constructed records, uploaded once as static data.
  VertexBuffer<QuadVertex> quad(std::size_t n) {
    return VertexBuffer<QuadVertex>::new_static(context, std::vector<QuadVertex>(n));
  }
};

// A zero-length buffer still makes the draw create and delete its own vertex array.
TEST(Draw, EmptyBufferSetsStateButDrawsNothing) {
  DrawFixture f;
  auto buffer = f.quad(0);
  f.gl.clear_calls();
  rastel::draw::draw(f.window, f.program, DrawMode::lines(2.0f), buffer, uniform("u_color", color::Color<float>{1, 0, 0, 1}),
                     DrawParameters{});
  // The target, the program and its uniforms are set as for any draw ...
  EXPECT_EQ(f.gl.calls_of({"glBindFramebuffer", "glUseProgram", "glUniform4f"}),
            (std::vector<std::string>{call("glBindFramebuffer", GL_FRAMEBUFFER, 0), call("glUseProgram", f.p),
                                      call("glUniform4f", 0, 1, 0, 0, 1)}));
  // ... nothing is drawn, and the call's vertex array does not outlive it.
  EXPECT_EQ(f.gl.count("glDrawArrays") + f.gl.count("glDrawArraysInstanced"), 0u);
  EXPECT_EQ(f.gl.count("glGenVertexArrays"), 1u);
  EXPECT_EQ(f.gl.count("glDeleteVertexArrays"), 1u);
}

// Each count here meets its mode's rule. The draw starts at record 0 with the count unchanged.
// Only the line modes set a width, and they set it before the draw.
TEST(Draw, VertexCountMustSuitTheMode) {
  struct Case {
    DrawMode mode;
    std::size_t vertices;
    std::vector<std::string> expected;  // line width and draw calls
  };
  const std::vector<Case> cases = {
      {DrawMode::points(), 1, {call("glDrawArrays", GL_POINTS, 0, 1)}},
      {DrawMode::lines(2.5f), 4, {call("glLineWidth", 2.5f), call("glDrawArrays", GL_LINES, 0, 4)}},
      {DrawMode::line_strip(1.0f), 2, {call("glLineWidth", 1.0f), call("glDrawArrays", GL_LINE_STRIP, 0, 2)}},
      {DrawMode::line_loop(3.0f), 3, {call("glLineWidth", 3.0f), call("glDrawArrays", GL_LINE_LOOP, 0, 3)}},
      {DrawMode::triangles(), 6, {call("glDrawArrays", GL_TRIANGLES, 0, 6)}},
      {DrawMode::triangle_strip(), 3, {call("glDrawArrays", GL_TRIANGLE_STRIP, 0, 3)}},
      {DrawMode::triangle_fan(), 4, {call("glDrawArrays", GL_TRIANGLE_FAN, 0, 4)}},
  };
  // A fresh fixture per case keeps the logs of the cases apart.
  for (const Case& c : cases) {
    DrawFixture f;
    auto buffer = f.quad(c.vertices);
    f.gl.clear_calls();
    rastel::draw::draw(f.window, f.program, c.mode, buffer, rastel::uniform::NoUniforms{}, DrawParameters{});
    EXPECT_EQ(f.gl.calls_of({"glLineWidth", "glDrawArrays", "glDrawArraysInstanced"}), c.expected) << c.vertices;
  }
}

TEST(DrawDeathTest, VertexCountNotSuitingTheModeStopsAfterTheLineWidth) {
  // The last GL call before the stop: the line width for the line modes, the
  // last attribute of the data for the others; never a draw.
  const std::string line_width = "glLineWidth\\(2\\)\n";
  // Divisor 0 on a_pos (location 0) is the last attribute call. So for the triangle modes the
  // count check fails after the vertex data is set up, and for the line modes it fails after
  // glLineWidth.
  const std::string attribute = "glVertexAttribDivisor\\(0, 0\\)\n";
  struct Case {
    DrawMode mode;
    std::size_t vertices;
    std::string last_call;
    const char* message;
  };
  // Each count breaks one rule: lines need an even count, line strips at least 2, loops, strips
  // and fans at least 3, and triangles a multiple of 3.
  const Case cases[] = {
      {DrawMode::lines(2.0f), 5, line_width, "vertex_count % 2 == 0"},
      {DrawMode::line_strip(2.0f), 1, line_width, "vertex_count >= 2"},
      {DrawMode::line_loop(2.0f), 2, line_width, "vertex_count >= 3"},
      {DrawMode::triangles(), 7, attribute, "vertex_count % 3 == 0"},
      {DrawMode::triangle_strip(), 2, attribute, "vertex_count >= 3"},
      {DrawMode::triangle_fan(), 2, attribute, "vertex_count >= 3"},
  };
  for (const Case& c : cases) {
    // With echo on, the fake prints each call, so the expected output ends with the last call
    // before the assertion message.
    EXPECT_EXIT(
        {
          DrawFixture f;
          auto buffer = f.quad(c.vertices);
          f.gl.echo = true;
          rastel::draw::draw(f.window, f.program, c.mode, buffer, rastel::uniform::NoUniforms{}, DrawParameters{});
        },
        testing::ExitedWithCode(101), c.last_call + "assertion failed: " + c.message + "\n$")
        << c.message;
  }
}

// Quad records (stride 12) feed a_pos at location 0 with divisor 0. Instance records (stride 24)
// feed i_color at location 2 (offset 0) and i_offset at location 1 (offset 16) with divisor 1. The
// draw is instanced with 6 vertices and 10 instances.
TEST(Draw, InstancedDrawSetsDivisorsPerBufferAndUsesBothCounts) {
  DrawFixture f;
  auto quad = f.quad(6);
  auto instances = VertexBuffer<Instance>::new_dynamic(f.context, std::vector<Instance>(10));
  const GLuint q = quad.raw().handle().name;
  const GLuint i = instances.raw().handle().name;
  f.gl.clear_calls();
  rastel::draw::draw(f.window, f.program, DrawMode::triangles(), rastel::vertex::instanced(quad, instances),
                     rastel::uniform::NoUniforms{}, DrawParameters{});
  // Pointers follow each record's field order, not location order. a_unused gets no pointer
  // because the program has no such attribute.
  EXPECT_EQ(f.gl.calls_of({"glBindBuffer", "glEnableVertexAttribArray", "glVertexAttribPointer",
                           "glVertexAttribDivisor", "glDrawArrays", "glDrawArraysInstanced"}),
            (std::vector<std::string>{
                call("glBindBuffer", GL_ARRAY_BUFFER, q), call("glEnableVertexAttribArray", 0),
                call("glVertexAttribPointer", 0, 2, GL_FLOAT, 0, 12, 0), call("glVertexAttribDivisor", 0, 0),
                call("glBindBuffer", GL_ARRAY_BUFFER, i), call("glEnableVertexAttribArray", 2),
                call("glVertexAttribPointer", 2, 4, GL_FLOAT, 0, 24, 0), call("glVertexAttribDivisor", 2, 1),
                call("glEnableVertexAttribArray", 1), call("glVertexAttribPointer", 1, 2, GL_FLOAT, 0, 24, 16),
                call("glVertexAttribDivisor", 1, 1), call("glDrawArraysInstanced", GL_TRIANGLES, 0, 6, 10)}));
  // Afterwards every program attribute is disabled, a_normal (never enabled) included.
  auto disabled = f.gl.calls_of({"glDisableVertexAttribArray"});
  // Sorted because the order of the disables is not under test.
  std::sort(disabled.begin(), disabled.end());
  EXPECT_EQ(disabled, (std::vector<std::string>{
                          call("glDisableVertexAttribArray", 0), call("glDisableVertexAttribArray", 1),
                          call("glDisableVertexAttribArray", 2), call("glDisableVertexAttribArray", 3)}));
  EXPECT_EQ(f.gl.count("glEnableVertexAttribArray"), 3u);  // a_normal stays disabled
}

// An empty instance buffer means zero instances, so no draw call is made, yet the call's vertex
// array is still deleted.
TEST(Draw, ZeroInstancesDrawNothing) {
  DrawFixture f;
  auto quad = f.quad(6);
  auto instances = VertexBuffer<Instance>::new_dynamic(f.context, {});
  f.gl.clear_calls();
  rastel::draw::draw(f.window, f.program, DrawMode::triangles(), rastel::vertex::instanced(quad, instances),
                     rastel::uniform::NoUniforms{}, DrawParameters{});
  EXPECT_EQ(f.gl.count("glDrawArraysInstanced") + f.gl.count("glDrawArrays"), 0u);
  EXPECT_EQ(f.gl.count("glDeleteVertexArrays"), 1u);
}

// Two per-vertex slices of 6 and 4 records stop the process, and the message names both lengths.
TEST(DrawDeathTest, PerVertexBuffersOfDifferentLengthsStop) {
  EXPECT_EXIT(
      {
        DrawFixture f;
        auto a = f.quad(6);
        auto b = f.quad(4);
        rastel::draw::draw(f.window, f.program, DrawMode::triangles(), std::tuple{a.slice(), b.slice()},
                           rastel::uniform::NoUniforms{}, DrawParameters{});
      },
      testing::ExitedWithCode(101), "per-vertex buffers differ in length\n  left: 6\n right: 4");
}

// Indexed draws take their count from the 6 indices rather than the 4 records. The instanced form
// also passes the 10 instances.
TEST(IndexedDraw, TheCallsVertexArrayTakesTheIndicesAndTheDrawPicksRecordsByThem) {
  struct Case {
    bool instanced;
    std::string draw;
  };
  const Case cases[] = {
      {false, call("glDrawElements", GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, 0)},
      {true, call("glDrawElementsInstanced", GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, 0, 10)},
  };
  for (const Case& c : cases) {
    DrawFixture f;
    auto quad = f.quad(4);
    auto instances = VertexBuffer<Instance>::new_dynamic(f.context, std::vector<Instance>(10));
    // Two triangles over four corners, uploaded once as static element data.
    f.gl.clear_calls();
    // Six uint16 indices make 12 bytes, uploaded low byte first, as the byte check below shows.
    const rastel::IndexBuffer indices(f.context, {0, 1, 2, 2, 1, 3});
    const GLuint e = indices.raw().handle().name;
    EXPECT_EQ(f.gl.calls_of({"glBindBuffer", "glBufferData"}),
              (std::vector<std::string>{call("glBindBuffer", GL_ELEMENT_ARRAY_BUFFER, e),
                                        call("glBufferData", GL_ELEMENT_ARRAY_BUFFER, 12, "&", GL_STATIC_DRAW)}));
    EXPECT_EQ(f.gl.uploads.back(), (std::vector<std::uint8_t>{0, 0, 1, 0, 2, 0, 2, 0, 1, 0, 3, 0}));
    f.gl.clear_calls();
    if (c.instanced) {
      rastel::draw::draw_indexed(f.window, f.program, DrawMode::triangles(), rastel::vertex::instanced(quad, instances),
                                 indices, rastel::uniform::NoUniforms{}, DrawParameters{});
    } else {
      rastel::draw::draw_indexed(f.window, f.program, DrawMode::triangles(), quad, indices,
                                 rastel::uniform::NoUniforms{}, DrawParameters{});
    }
    // The element binding belongs to the vertex array: bound after it, before the draw.
    const auto calls = f.gl.calls_of({"glBindVertexArray", "glBindBuffer", "glDrawArrays", "glDrawArraysInstanced",
                                      "glDrawElements", "glDrawElementsInstanced", "glDeleteVertexArrays"});
    // The vertex array bind, element bind, draw and deletion are needed at the least.
    ASSERT_GE(calls.size(), 4u) << c.draw;
    EXPECT_TRUE(calls.front().starts_with("glBindVertexArray(")) << calls.front();
    // Counting from the end: the element binding, then the draw, then the vertex array's deletion.
    EXPECT_EQ(calls[calls.size() - 3], call("glBindBuffer", GL_ELEMENT_ARRAY_BUFFER, e));
    EXPECT_EQ(calls[calls.size() - 2], c.draw);
    EXPECT_TRUE(calls.back().starts_with("glDeleteVertexArrays(")) << calls.back();
    // All four program attributes are disabled afterwards, including a_normal.
    EXPECT_EQ(f.gl.count("glDisableVertexAttribArray"), 4u) << c.draw;
  }
}

// An empty index buffer draws nothing and sets no line width either, so that case is settled
// before the width would be set. Zero instances with real indices draw nothing too.
TEST(IndexedDraw, NoIndicesOrNoInstancesDrawNothing) {
  DrawFixture f;
  auto quad = f.quad(4);
  auto instances = VertexBuffer<Instance>::new_dynamic(f.context, {});
  const rastel::IndexBuffer none(f.context, {});
  const rastel::IndexBuffer two_triangles(f.context, {0, 1, 2, 2, 1, 3});
  f.gl.clear_calls();
  rastel::draw::draw_indexed(f.window, f.program, DrawMode::lines(2.0f), quad, none, rastel::uniform::NoUniforms{},
                             DrawParameters{});
  rastel::draw::draw_indexed(f.window, f.program, DrawMode::triangles(), rastel::vertex::instanced(quad, instances),
                             two_triangles, rastel::uniform::NoUniforms{}, DrawParameters{});
  EXPECT_EQ(f.gl.count("glDrawElements") + f.gl.count("glDrawElementsInstanced") + f.gl.count("glLineWidth"), 0u);
  // Both calls still create and delete their own vertex array.
  EXPECT_EQ(f.gl.count("glDeleteVertexArrays"), 2u);
}

// With 4 records the valid indices are 0 to 3. In the first case the triangle rule fails on the 4
// indices. In the second, index 4 makes vertices_needed 5, which is past the records.
TEST(IndexedDrawDeathTest, IndicesNotSuitingTheModeOrPastTheRecordsStop) {
  struct Case {
    std::size_t vertices;
    std::vector<std::uint16_t> indices;
    const char* message;
  };
  const Case cases[] = {
      // The mode's count applies to the indices, not to the four records.
      {4, {0, 1, 2, 3}, "^assertion failed: vertex_count % 3 == 0\n$"},
      {4, {0, 1, 2, 2, 1, 4}, "^Internal error: an index points past the per-vertex records\n$"},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          DrawFixture f;
          auto quad = f.quad(c.vertices);
          const rastel::IndexBuffer indices(f.context, c.indices);
          rastel::draw::draw_indexed(f.window, f.program, DrawMode::triangles(), quad, indices,
                                     rastel::uniform::NoUniforms{}, DrawParameters{});
        },
        testing::ExitedWithCode(101), c.message)
        << c.message;
  }
}

// data_mut marks the buffer dirty, and the draw uploads 3 records × 12 bytes = 36 bytes by
// glBufferSubData. new_static already allocated the capacity, so no reallocation is needed. The
// upload comes before the attribute pointer, and the second draw uploads nothing.
TEST(Draw, DirtyBufferIsUploadedOnceBeforeItsAttributePointers) {
  DrawFixture f;
  auto buffer = f.quad(3);
  buffer.data_mut()[0].a_pos = {1.0f, 2.0f};
  f.gl.clear_calls();
  rastel::draw::draw(f.window, f.program, DrawMode::triangles(), buffer, rastel::uniform::NoUniforms{}, DrawParameters{});
  const auto uploads = f.gl.calls_of({"glBufferSubData", "glBufferData", "glVertexAttribPointer"});
  // One upload and one pointer, since a_unused has no location.
  ASSERT_EQ(uploads.size(), 2u);
  EXPECT_EQ(uploads[0], call("glBufferSubData", GL_ARRAY_BUFFER, 0, 36, "&"));
  EXPECT_FALSE(buffer.is_dirty());
  f.gl.clear_calls();
  rastel::draw::draw(f.window, f.program, DrawMode::triangles(), buffer, rastel::uniform::NoUniforms{}, DrawParameters{});
  EXPECT_EQ(f.gl.count("glBufferSubData") + f.gl.count("glBufferData"), 0u);
}

// The record is walked first: u_color, then the texture bound to unit 0 with 0 written to location
// 1, while u_missing is skipped. u_size's 64-bit components go out as ints, u_unknown is skipped,
// and the matrix is passed by reference.
TEST(Uniforms, ValuesAreWrittenByTypeAndMissingNamesAreSkipped) {
  DrawFixture f;
  auto buffer = f.quad(3);
  auto texture = Texture2d::new_uninitialized(f.context, {4, 4});
  const auto mvp = geom::Mat4<float>::from_columns({1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16});
  const ViewUniforms view{{0.25f, 0.5f, 0.75f, 1.0f}, &texture, 3.0f};
  f.gl.clear_calls();
  rastel::draw::draw(f.window, f.program, DrawMode::triangles(), buffer,
                     rastel::uniform::set(std::cref(view), uniform("u_size", geom::Vec2<std::uint64_t>{3000, 2000}),
                                          uniform("u_unknown", 1.0f), uniform_ref("u_mvp", mvp),
                                          uniform("u_other", geom::Vec3<float>{1, 2, 3})),
                     DrawParameters{});
  EXPECT_EQ(f.gl.calls_of({"glUniform1i", "glUniform2i", "glUniform1f", "glUniform3f", "glUniform4f",
                           "glUniformMatrix4fv", "glActiveTexture", "glBindTexture"}),
            (std::vector<std::string>{
                call("glUniform4f", 0, 0.25f, 0.5f, 0.75f, 1.0f), call("glActiveTexture", GL_TEXTURE0),
                call("glBindTexture", GL_TEXTURE_2D, texture.handle().name), call("glUniform1i", 1, 0),
                call("glUniform2i", 3, 3000, 2000), call("glUniformMatrix4fv", 4, 1, 0, "&"),
                call("glUniform3f", 2, 1.0f, 2.0f, 3.0f)}));
  // The fake keeps each matrix's floats, and they must equal data()'s order with no transposition.
  ASSERT_EQ(f.gl.matrices.size(), 1u);
  EXPECT_EQ(f.gl.matrices[0], std::vector<float>(mvp.data(), mvp.data() + 16));
  EXPECT_EQ(f.gl.count("glDrawArrays"), 1u);
}

// The unknown middle texture takes no unit, so u_other gets unit 1 rather than 2. A second draw
// starts again at unit 0 because every draw counts its own units.
TEST(Uniforms, TexturesTakeUnitsInWalkOrderOnlyWhenTheProgramHasTheirName) {
  DrawFixture f;
  auto buffer = f.quad(3);
  auto a = Texture2d::new_uninitialized(f.context, {4, 4});
  auto b = Texture2d::new_uninitialized(f.context, {4, 4});
  auto c = Texture2d::new_uninitialized(f.context, {4, 4});
  const auto draw = [&](const auto& uniforms) {
    f.gl.clear_calls();
    rastel::draw::draw(f.window, f.program, DrawMode::triangles(), buffer, uniforms, DrawParameters{});
    return f.gl.calls_of({"glActiveTexture", "glUniform1i"});
  };
  // three textures, the middle one unknown to the program
  EXPECT_EQ(draw(rastel::uniform::set(uniform_ref("u_texture", a), uniform_ref("u_unknown", c), uniform_ref("u_other", b))),
            (std::vector<std::string>{call("glActiveTexture", GL_TEXTURE0), call("glUniform1i", 1, 0),
                                      call("glActiveTexture", GL_TEXTURE0 + 1), call("glUniform1i", 2, 1)}));
  // the next call starts again at unit 0
  EXPECT_EQ(draw(uniform_ref("u_other", c)),
            (std::vector<std::string>{call("glActiveTexture", GL_TEXTURE0), call("glUniform1i", 2, 0)}));
}

// Each given value sets its clear value and then opens its write mask. The clear bits are the
// union of what was given, so with neither value glClear(0) still runs after the bind.
TEST(Clear, BindsTheTargetAndClearsOnlyWhatIsGiven) {
  struct Case {
    std::optional<color::Color<float>> color;
    std::optional<float> depth;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, {call("glBindFramebuffer", GL_FRAMEBUFFER, 0), call("glClear", 0)}},
      {color::Color<float>{0.1f, 0.2f, 0.3f, 1.0f},
       std::nullopt,
       {call("glBindFramebuffer", GL_FRAMEBUFFER, 0), call("glClearColor", 0.1f, 0.2f, 0.3f, 1.0f),
        call("glColorMask", 1, 1, 1, 1), call("glClear", GL_COLOR_BUFFER_BIT)}},
      {std::nullopt,
       1.0f,
       {call("glBindFramebuffer", GL_FRAMEBUFFER, 0), call("glClearDepth", 1.0), call("glDepthMask", 1),
        call("glClear", GL_DEPTH_BUFFER_BIT)}},
      {color::Color<float>{0, 0, 0, 1},
       0.5f,
       {call("glBindFramebuffer", GL_FRAMEBUFFER, 0), call("glClearColor", 0.0f, 0.0f, 0.0f, 1.0f),
        call("glColorMask", 1, 1, 1, 1), call("glClearDepth", 0.5), call("glDepthMask", 1),
        call("glClear", GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)}},
  };
  for (const Case& c : cases) {
    // A fresh fixture per case, and the whole log is compared because the constructor cleared it.
    DrawFixture f;
    rastel::draw::clear(f.window, c.color, c.depth);
    EXPECT_EQ(f.gl.calls, c.expected);
  }
}

}  // namespace
