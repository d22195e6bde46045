/*
 * Keeps named GLSL snippets and inlines one wherever a line begins with "#include <name>",
 * recursing into nested includes. expand walks the text line by line, copying ordinary lines and
 * descending into snippets, while a stack of open names detects cycles. preprocess starts it with
 * an empty stack, and process puts the version, precision and stage lines and the expanded prelude
 * before the expanded source. The snippet map is filled only by the constructor and add.
 */
#include "vistrel/shader_lib/shader_sources.hpp"

#include "utf8/utf8.hpp"

#include "logging/debug_text.hpp"
#include "logging/fatal.hpp"

#include <algorithm>

namespace vistrel::shader_lib {

// Registered under "prelude" by the constructor; process expands it ahead of every source.
const std::string_view prelude_source =
    "#define PI 3.1415926535897932384626433832795\n"
    "\n"
    "vec2 rotate(vec2 v, float a) {\n"
    "\tfloat s = sin(a);\n"
    "\tfloat c = cos(a);\n"
    "\tmat2 m = mat2(c, -s, s, c);\n"
    "\treturn m * v;\n"
    "}\n"
    "\n"
    "float G(vec2 pos, float s) {\n"
    "    float sq2 = 2.0 * s * s;\n"
    "    return exp(-dot(pos, pos) / sq2) / (PI * sq2);\n"
    "}";

namespace {

// The snippet name of an include line. Malformed lines can only come from the
// sources built into the program; they stop it with a fixed message.
std::string include_name(std::string_view line) {
  // The line must split into exactly two whitespace-separated tokens: the directive and the
  // bracketed name.
  const auto tokens = utf8::split_white_space(line);
  if (tokens.size() < 2) logging::fatal("Expected path to include");
  if (tokens.size() > 2) logging::fatal("Unexpected token");
  // For "#include <prelude>" the path token is "<prelude>" and the returned name is "prelude";
  // repeated brackets, as in "<<a>>", are all stripped.
  std::string_view path = tokens[1];
  if (!path.starts_with('<') || !path.ends_with('>')) {
    logging::fatal("include path should be enclosed in angular brackets");
  }
  while (!path.empty() && path.front() == '<') path.remove_prefix(1);
  while (!path.empty() && path.back() == '>') path.remove_suffix(1);
  return std::string(path);
}

}  // namespace

ShaderSources::ShaderSources() { add("prelude", prelude_source); }

void ShaderSources::add(std::string_view name, std::string_view source) {
  // insert_or_assign also replaces the built-in prelude if that name is given.
  snippets_.insert_or_assign(std::string(name), std::string(source));
}

std::expected<void, Error> ShaderSources::expand(std::string_view source, std::string& out,
                                                 std::vector<std::string>& open) const {
  std::size_t start = 0;
  while (start < source.size()) {
    // A last line without a line feed still gets one in the output, and a trailing carriage return
    // is dropped, so "a\r\nb" becomes "a\nb\n".
    std::size_t end = source.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? source.size() : end + 1;
    if (end == std::string_view::npos) end = source.size();
    std::string_view line = source.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    start = next;

    // Only lines with "#include" at column zero are directives; indented ones are copied as plain
    // text.
    if (!line.starts_with("#include")) {
      out += line;
      out += '\n';
      continue;
    }
    std::string name = include_name(line);
    const auto found = snippets_.find(name);
    if (found == snippets_.end()) {
      return std::unexpected(Error(logging::debug_quoted(name) + " not found in shader library"));
    }
    // A snippet that (indirectly) includes itself would expand forever.
    if (std::find(open.begin(), open.end(), name) != open.end()) {
      std::string chain;
      // The detail lists the open names in nesting order and then the repeated one, joined by " ->
      // ".
      for (const auto& n : open) chain += logging::debug_quoted(n) + " -> ";
      chain += logging::debug_quoted(name);
      return std::unexpected(Error("Include cycle in shader library", chain));
    }
    // A name stays on open only while its own text is expanded, so including one snippet twice in
    // sequence is allowed; only nesting a snippet within itself is a cycle.
    open.push_back(std::move(name));
    if (auto r = expand(found->second, out, open); !r) return r;
    open.pop_back();
  }
  return {};
}

std::expected<std::string, Error> ShaderSources::preprocess(std::string_view source) const {
  std::string out;
  std::vector<std::string> open;
  if (auto r = expand(source, out, open); !r) return std::unexpected(std::move(r.error()));
  return out;
}

std::expected<std::string, Error> ShaderSources::process(Stage stage, std::string_view source) const {
  // Each part ends in a line feed, so the stage define and the prelude start on lines of their
  // own.
  std::string out = "#version 100\nprecision highp int;\nprecision highp float;\n";
  out += stage == Stage::Vertex ? "#define VERTEX_SHADER\n" : "#define FRAGMENT_SHADER\n";
  // The prelude is looked up in the snippet map, so a prelude replaced through add is the one that
  // gets included.
  auto prelude = preprocess("#include <prelude>");
  if (!prelude) return prelude;
  out += *prelude;
  auto body = preprocess(source);
  if (!body) return body;
  out += *body;
  return out;
}

}  // namespace vistrel::shader_lib
