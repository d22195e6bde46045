/*
 * Tests ShaderSources: process puts a version and precision header, a stage define and the shared
 * prelude before the source, then preprocesses it. preprocess copies the source line by line and
 * replaces each line that begins with #include <name> with the named snippet, expanded in turn. A
 * missing snippet or an include cycle comes back as an error, while a malformed include line exits
 * the process with status 101. add stores a snippet under a name, replacing any earlier one.
 */
#include "vistrel/shader_lib/shader_sources.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vistrel::shader_lib::ShaderSources;
using vistrel::shader_lib::Stage;

// The prelude's expected text with a final newline; prelude_source has none, so the next test
// appends one before comparing.
const std::string prelude_lines =
    "#define PI 3.1415926535897932384626433832795\n\nvec2 rotate(vec2 v, float a) {\n\tfloat s = sin(a);\n"
    "\tfloat c = cos(a);\n\tmat2 m = mat2(c, -s, s, c);\n\treturn m * v;\n}\n\nfloat G(vec2 pos, float s) {\n"
    "    float sq2 = 2.0 * s * s;\n    return exp(-dot(pos, pos) / sq2) / (PI * sq2);\n}\n";

TEST(ShaderSources, PreludeIsThirteenLinesOf272Bytes) {
  EXPECT_EQ(vistrel::shader_lib::prelude_source.size(), 272u);
  EXPECT_EQ(std::string(vistrel::shader_lib::prelude_source) + "\n", prelude_lines);
}

TEST(ShaderSources, ProcessPrependsHeaderStageDefineAndPrelude) {
  ShaderSources lib;
  EXPECT_EQ(lib.process(Stage::Vertex, "void main() {}").value(),
            "#version 100\nprecision highp int;\nprecision highp float;\n#define VERTEX_SHADER\n" + prelude_lines +
                "void main() {}\n");
  EXPECT_EQ(lib.process(Stage::Fragment, "").value(),
            "#version 100\nprecision highp int;\nprecision highp float;\n#define FRAGMENT_SHADER\n" + prelude_lines);
}

TEST(ShaderSources, PreprocessExpandsIncludesLineByLine) {
  ShaderSources lib;
  lib.add("x", "float x;");
  lib.add("outer", "#include <x>\nfloat outer;\n");
  struct Case {
    std::string source;
    std::string expected;
  };
  // Output lines always end in "\n" with "\r" dropped; an indented include stays plain text;
  // doubled brackets still name x; tabs and trailing blanks or "\r" around the directive are
  // accepted; outer expands its include first, and the second include of x expands again.
  const std::vector<Case> cases = {
      {"", ""},
      {"a\nb", "a\nb\n"},
      {"a\nb\n", "a\nb\n"},
      {"a\r\nb\r\n", "a\nb\n"},
      {"  #include <x>", "  #include <x>\n"},
      {"#include <x>", "float x;\n"},
      {"#include <<x>>", "float x;\n"},
      {"#include\t<x>  \r", "float x;\n"},
      {"#include <outer>\n#include <x>", "float x;\nfloat outer;\nfloat x;\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(lib.preprocess(c.source).value(), c.expected) << c.source;
}

TEST(ShaderSources, MissingSnippetIsAnErrorNamingIt) {
  ShaderSources lib;
  struct Case {
    std::string source;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"#include <abc>", "\"abc\" not found in shader library"},
      {"#include <>", "\"\" not found in shader library"},
  };
  for (const auto& c : cases) {
    auto r = lib.preprocess(c.source);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().display(), c.message);
  }
}

TEST(ShaderSources, IncludeCycleIsAnErrorNotUnboundedRecursion) {
  ShaderSources lib;
  lib.add("a", "#include <b>");
  lib.add("b", "float b;\n#include <a>");
  lib.add("self", "#include <self>");
  // a includes b, which includes a; the error lists the chain from the first include back to the
  // repeated name.
  auto r = lib.preprocess("#include <a>");
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().display(), "Include cycle in shader library: \"a\" -> \"b\" -> \"a\"");
  // A snippet including itself is also refused, here through process.
  EXPECT_FALSE(lib.process(Stage::Vertex, "#include <self>").has_value());
}

TEST(ShaderSources, AddReplacesAnExistingSnippet) {
  ShaderSources lib;
  lib.add("x", "old");
  lib.add("x", "new");
  EXPECT_EQ(lib.preprocess("#include <x>").value(), "new\n");
}

TEST(ShaderSourcesDeathTest, MalformedIncludeLineStopsTheProgram) {
  struct Case {
    std::string source;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"#include", "Expected path to include"},
      {"#include   ", "Expected path to include"},
      {"#include <x> y", "Unexpected token"},
      {"#include x", "include path should be enclosed in angular brackets"},
      {"#include <x", "include path should be enclosed in angular brackets"},
      {"#include x>", "include path should be enclosed in angular brackets"},
  };
  for (const auto& c : cases) {
    ShaderSources lib;
    lib.add("x", "float x;");
    // The whole message, nothing after it.
    EXPECT_EXIT((void)lib.preprocess(c.source), testing::ExitedWithCode(101), "^" + c.message + "\n$") << c.source;
  }
}

}  // namespace
