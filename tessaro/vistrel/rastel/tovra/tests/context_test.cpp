/*
 * Tests of the raw GL context driven through the recording FakeGl. Each test installs a FakeGl,
 * loads a context through `FakeGl::loader`, calls context methods, and then checks either the call
 * text recorded in `fake.calls` or the values the context returns. The death tests run their body
 * in a child process and expect exit code 101 with the context's message on standard error.
 */
#include "tovra/context.hpp"

#include "tovra_fake/fake_gl.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {

using tovra_fake::call;
using tovra_fake::FakeGl;
using Raw = tovra::implementation::Context;

TEST(RawCreate, NameZeroYieldsAnAbsentHandle) {
  struct Case {
    const char* entry_point;
    std::function<bool(const tovra::implementation::Context&)> created;
  };
  const Case cases[] = {
      {"glGenBuffers", [](const auto& gl) { return gl.create_buffer().has_value(); }},
      {"glGenTextures", [](const auto& gl) { return gl.create_texture().has_value(); }},
      {"glGenFramebuffers", [](const auto& gl) { return gl.create_framebuffer().has_value(); }},
      {"glGenRenderbuffers", [](const auto& gl) { return gl.create_renderbuffer().has_value(); }},
      {"glGenVertexArrays", [](const auto& gl) { return gl.create_vertex_array().has_value(); }},
      {"glCreateProgram", [](const auto& gl) { return gl.create_program().has_value(); }},
      {"glCreateShader", [](const auto& gl) { return gl.create_shader(GL_VERTEX_SHADER).has_value(); }},
  };
  for (const Case& c : cases) {
    // A new FakeGl is made in each iteration because the constructor throws while another one is
    // installed; the previous one is destroyed at the end of its iteration.
    FakeGl fake;
    const auto gl = fake.context();
    EXPECT_TRUE(c.created(gl)) << c.entry_point;
    fake.zero_names.insert(c.entry_point);
    EXPECT_FALSE(c.created(gl)) << c.entry_point;
  }
}

// An absent handle reaches GL as name 0 in every slot that takes one, and a present handle passes
// its own number, here 7.
TEST(RawFramebuffer, AbsentHandlesPassNameZero) {
  FakeGl fake;
  const auto gl = fake.context();
  gl.bind_framebuffer(GL_FRAMEBUFFER, std::nullopt);
  gl.framebuffer_texture_2d(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, std::nullopt, 0);
  gl.framebuffer_renderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, std::nullopt);
  gl.bind_framebuffer(GL_FRAMEBUFFER, tovra::implementation::FramebufferHandle{7});
  EXPECT_EQ(fake.calls,
            (std::vector<std::string>{
                call("glBindFramebuffer", GL_FRAMEBUFFER, 0),
                call("glFramebufferTexture2D", GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0),
                call("glFramebufferRenderbuffer", GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0),
                call("glBindFramebuffer", GL_FRAMEBUFFER, 7),
            }));
}

// The driver reports the log length as its size plus one for the NUL, and the context keeps that
// counted NUL: a 27-character log comes back as 28 characters ending in '\0'. An invalid byte
// becomes U+FFFD. An empty log reports length 0, so the context never calls glGetShaderInfoLog.
TEST(RawInfoLog, KeepsTheCountedTerminatorAndReplacesInvalidBytes) {
  struct Case {
    std::string driver_log;
    std::string expected;
  };
  const Case cases[] = {
      {"", ""},
      {"0:3(1): error: syntax error", std::string("0:3(1): error: syntax error") + '\0'},
      {"bad \xFF byte", std::string("bad \xEF\xBF\xBD byte") + '\0'},
  };
  for (const Case& c : cases) {
    FakeGl fake;
    const auto gl = fake.context();
    fake.shader_log = c.driver_log;
    fake.program_log = c.driver_log;
    EXPECT_EQ(gl.get_shader_info_log(tovra::implementation::ShaderHandle{1}), c.expected);
    EXPECT_EQ(gl.get_program_info_log(tovra::implementation::ProgramHandle{1}), c.expected);
    // No buffer and no log query for an empty log.
    EXPECT_EQ(fake.count("glGetShaderInfoLog"), c.driver_log.empty() ? 0u : 1u);
  }
}

// The fake reports a maximum of 7 (just enough for "u_l[0]" and its NUL), then 64, then 1000. Each
// time the returned name has exactly the length GL wrote, 5 for "a_pos", so no unused buffer bytes
// end up in it.
TEST(RawActiveInfo, NameIsCutToTheWrittenLengthWhateverTheMaximum) {
  for (const GLint maximum : {7, 64, 1000}) {
    FakeGl fake;
    const auto gl = fake.context();
    fake.interface.attributes = {{"a_pos", 1, GL_FLOAT_VEC2}};
    fake.interface.uniforms = {{"u_l[0]", 4, GL_FLOAT_VEC3}};
    fake.max_name_length = maximum;
    const tovra::implementation::ProgramHandle program{*gl.create_program()};
    gl.link_program(program);
    const auto attribute = gl.get_active_attrib(program, 0);
    EXPECT_EQ(attribute, (tovra::implementation::ActiveInfo{"a_pos", 1, GL_FLOAT_VEC2})) << maximum;
    EXPECT_EQ(attribute.name.size(), 5u);
    EXPECT_EQ(gl.get_active_uniform(program, 0), (tovra::implementation::ActiveInfo{"u_l[0]", 4, GL_FLOAT_VEC3}));
    // The type is printed as its numeric enum value, not as a symbol name.
    EXPECT_EQ(tovra::implementation::uniform_attribute::debug_string(attribute),
              "ActiveInfo { name: \"a_pos\", size: 1, typ: 35664 }");
  }
}

// With no location given, a variable's location is its index, so "i_offset" is 1. A missing
// attribute comes back as GL's raw -1, while a missing uniform comes back as an empty optional.
TEST(RawLocations, NamesTheProgramLacksAreAbsentOrMinusOne) {
  FakeGl fake;
  const auto gl = fake.context();
  fake.interface.attributes = {{"a_pos"}, {"i_offset"}};
  fake.interface.uniforms = {{"u_color"}};
  const tovra::implementation::ProgramHandle program{*gl.create_program()};
  gl.link_program(program);
  EXPECT_EQ(gl.get_attrib_location(program, "i_offset"), 1);
  EXPECT_EQ(gl.get_attrib_location(program, "a_missing"), -1);
  EXPECT_EQ(gl.get_uniform_location(program, "u_color"), tovra::implementation::UniformLocation{0});
  EXPECT_EQ(gl.get_uniform_location(program, "u_missing"), std::nullopt);
}

// The view is 5 bytes with a NUL in the middle, so the name cannot be passed as a C string; the
// context stops the process with exit code 101.
TEST(RawLocationsDeathTest, NameWithNulByteStops) {
  EXPECT_EXIT(
      {
        FakeGl fake;
        fake.context().get_uniform_location(tovra::implementation::ProgramHandle{1},
                                            std::string_view("u_a\0b", 5));
      },
      testing::ExitedWithCode(101), "Internal error: GL name contains a NUL byte");
}

// The float argument is widened to GLdouble for glClearDepth; 0.5 is exact in both types, so the
// equality holds.
TEST(RawState, ClearDepthReachesGlAsDouble) {
  FakeGl fake;
  fake.context().clear_depth(0.5f);
  EXPECT_EQ(fake.clear_depths, std::vector<double>{0.5});
}

// The string GL returns is copied, and the 0xFF byte is replaced with U+FFFD in the copy.
TEST(RawState, VersionStringIsCopiedAndMadeValidText) {
  FakeGl fake;
  fake.version = "4.5 (Compatibility Profile) Mesa \xFF";
  EXPECT_EQ(fake.context().get_version_string(), "4.5 (Compatibility Profile) Mesa \xEF\xBF\xBD");
}

// `fake` must exist before `load`, because `FakeGl::loader` reaches the installed instance. The
// EXT name is answered with the address of the fake glViewport, so the call is recorded under that
// name.
TEST(RawLoad, FallsBackToVendorSuffixedNames) {
  FakeGl fake;
  // A context that knows glViewport only as glViewportEXT.
  const auto gl = tovra::implementation::Context::load([](const char* name) -> void* {
    const std::string_view n(name);
    if (n == "glViewport") return nullptr;
    if (n == "glViewportEXT") return FakeGl::loader("glViewport");
    return FakeGl::loader(name);
  });
  gl.viewport(1, 2, 3, 4);
  EXPECT_EQ(fake.calls, std::vector<std::string>{call("glViewport", 1, 2, 3, 4)});
}

// Loading succeeds even when an entry point is absent, and the earlier viewport call still works.
// Only the first use of the missing function stops the process. The pattern is anchored with ^ and
// \n$, so the message must be exactly that one line.
TEST(RawLoadDeathTest, MissingEntryPointStopsOnItsFirstCallNotAtLoad) {
  struct Case {
    const char* name;
    void (*use)(const Raw&);
  };
  const Case cases[] = {
      {"glLineWidth", [](const Raw& gl) { gl.line_width(2.0f); }},
      {"glDrawArraysInstanced", [](const Raw& gl) { gl.draw_arrays_instanced(GL_TRIANGLES, 0, 6, 2); }},
      {"glDrawElementsInstanced",
       [](const Raw& gl) { gl.draw_elements_instanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, 0, 2); }},
      {"glVertexAttribDivisor", [](const Raw& gl) { gl.vertex_attrib_divisor(1, 1); }},
  };
  for (const Case& c : cases) {
    // Each case runs in its own child process and builds its own FakeGl there, so `missing` never
    // carries over between cases.
    EXPECT_EXIT(
        {
          FakeGl fake;
          fake.missing.insert(c.name);
          const auto gl = fake.context();
          gl.viewport(0, 0, 1, 1);
          c.use(gl);
        },
        testing::ExitedWithCode(101), std::string("^gl function was not loaded: ") + c.name + "\n$")
        << c.name;
  }
}

}  // namespace
