/*
 * Tests shader compilation and program linking against a FakeRastel that records GL calls and can
 * be told to fail. Covers the error text, the cleanup of GL objects after a failure, attach and
 * detach order, and lookup of attributes and uniforms by the names the driver reports. Death tests
 * show that an active variable without a location stops the program. A last test checks that
 * moved-from shaders and programs delete nothing.
 */
#include "rastel/program.hpp"

#include "fake_rastel.hpp"
#include "rastel/uniform.hpp"

#include <gtest/gtest.h>

namespace {

using rastel::Program;
using rastel::Shader;
using rastel::ShaderType;
using rastel_test::call;
using rastel_test::FakeRastel;
using tovra_fake::Variable;

// Compiles a shader that the test expects to succeed and moves it out of the expected result. GL
// names come from the fake in creation order, so the first shader is 1, the second 2.
Shader compile(FakeRastel& fake, ShaderType type, std::string_view source = "void main() {}") {
  auto shader = Shader::create(fake.context, type, source);
  EXPECT_TRUE(shader.has_value());
  return std::move(*shader);
}

TEST(Shader, CompileErrorCarriesTheDriverLogAndDeletesTheShader) {
  FakeRastel fake;
  fake.gl.compile_ok = false;
  fake.gl.shader_log = "0:1(1): error: syntax error, unexpected NEW_IDENTIFIER";
  auto shader = Shader::create(fake.context, ShaderType::Fragment, "oops");
  ASSERT_FALSE(shader.has_value());
  // The display text ends in a NUL because the driver log is read with its terminating byte.
  EXPECT_EQ(shader.error().display(),
            std::string("Shader compilation failed:\n0:1(1): error: syntax error, unexpected NEW_IDENTIFIER") + '\0');
  // calls_of keeps only the named calls; the failed shader is still deleted, so a compile error
  // leaks no GL object.
  EXPECT_EQ(fake.gl.calls_of({"glCreateShader", "glShaderSource", "glCompileShader", "glDeleteShader"}),
            (std::vector<std::string>{call("glCreateShader", GL_FRAGMENT_SHADER), call("glShaderSource", 1, 1),
                                      call("glCompileShader", 1), call("glDeleteShader", 1)}));
  EXPECT_EQ(fake.gl.shader_sources[1], "oops");
  EXPECT_EQ(rastel::program::debug_string(shader.error()),
            "ShaderCompilationError { log: \"0:1(1): error: syntax error, unexpected NEW_IDENTIFIER\\0\" }");
}

TEST(Program, AttachesLinksAndDetachesInSliceOrder) {
  FakeRastel fake;
  Shader a = compile(fake, ShaderType::Vertex);
  Shader b = compile(fake, ShaderType::Vertex);
  // Clearing drops the compile calls, so the list below holds only what Program::create issued.
  fake.gl.clear_calls();
  auto program = Program::create(fake.context, {&a, &b});
  ASSERT_TRUE(program.has_value());
  const GLuint p = program->handle().name;
  // Every shader is attached in slice order before the single link, and each is detached after the
  // link, again in slice order.
  EXPECT_EQ(fake.gl.calls_of({"glAttachShader", "glLinkProgram", "glDetachShader"}),
            (std::vector<std::string>{call("glAttachShader", p, 1), call("glAttachShader", p, 2),
                                      call("glLinkProgram", p), call("glDetachShader", p, 1),
                                      call("glDetachShader", p, 2)}));
}

TEST(Program, LinkErrorCarriesTheDriverLogAndDeletesTheProgram) {
  FakeRastel fake;
  Shader a = compile(fake, ShaderType::Vertex);
  fake.gl.link_ok = false;
  fake.gl.program_log = "error: vertex shader lacks `main'";
  auto program = Program::create(fake.context, {&a});
  ASSERT_FALSE(program.has_value());
  EXPECT_EQ(program.error().display(), std::string("Program link failed:\nerror: vertex shader lacks `main'") + '\0');
  // A link failure deletes the program exactly once before the error is returned.
  EXPECT_EQ(fake.gl.count("glDeleteProgram"), 1u);
  EXPECT_EQ(rastel::program::debug_string(program.error()),
            "ProgramLinkError { log: \"error: vertex shader lacks `main'\\0\" }");
}

TEST(Program, ReadsAttributeAndUniformTablesByReportedName) {
  FakeRastel fake;
  Shader a = compile(fake, ShaderType::Vertex);
  // Each interface entry gives name, size, type and location.
  fake.gl.interface.attributes = {{"a_pos", 1, GL_FLOAT_VEC2, 3}, {"i_color", 1, GL_FLOAT_VEC4, 0}};
  fake.gl.interface.uniforms = {{"u_lights[0]", 4, GL_FLOAT_VEC3, 5}};
  auto program = Program::create(fake.context, {&a});
  ASSERT_TRUE(program.has_value());
  ASSERT_NE(program->find_attribute("a_pos"), nullptr);
  EXPECT_EQ(program->find_attribute("a_pos")->location, 3u);
  EXPECT_EQ(program->find_attribute("i_color")->info.typ, GLenum{GL_FLOAT_VEC4});
  EXPECT_EQ(program->find_attribute("a_missing"), nullptr);
  ASSERT_NE(program->find_uniform("u_lights[0]"), nullptr);
  EXPECT_EQ(program->find_uniform("u_lights[0]")->location, 5);
  // Lookup uses the exact reported name, so "u_lights[0]" is found and the bare array name
  // "u_lights" is not.
  EXPECT_EQ(program->find_uniform("u_lights"), nullptr);
}

// A location of -1 stops the program: attributes through an assertion, uniforms through an
// internal error that names the variable.
TEST(ProgramDeathTest, ActiveVariablesWithoutLocationStop) {
  EXPECT_EXIT(([] {
                FakeRastel fake;
                Shader a = compile(fake, ShaderType::Vertex);
                fake.gl.interface.attributes = {{"a_pos", 1, GL_FLOAT_VEC2, -1}};
                (void)Program::create(fake.context, {&a});
              }()),
      testing::ExitedWithCode(101), "^assertion failed: location >= 0\n$");
  EXPECT_EXIT(([] {
                FakeRastel fake;
                Shader a = compile(fake, ShaderType::Vertex);
                fake.gl.interface.uniforms = {{"u_color", 1, GL_FLOAT_VEC4, -1}};
                (void)Program::create(fake.context, {&a});
              }()),
      testing::ExitedWithCode(101), "^Internal error: an active uniform has no location: u_color\n$");
}

TEST(GpuObjects, MoveLeavesAnEmptyObjectThatDeletesNothing) {
  FakeRastel fake;
  {
    Shader a = compile(fake, ShaderType::Vertex);
    auto program = Program::create(fake.context, {&a});
    // After two moves only the last object still owns the GL names, so each name is deleted once
    // when the scope ends.
    Program moved = std::move(*program);
    Program assigned = std::move(moved);
  }
  EXPECT_EQ(fake.gl.count("glDeleteProgram"), 1u);
  EXPECT_EQ(fake.gl.count("glDeleteShader"), 1u);
}

}  // namespace
