/*
 * Turns one combined shader source into a linked program. Each stage's text is produced by the
 * ShaderSources member with the matching stage define, then compiled against the shared context,
 * and the two shaders are linked. Any failure returns at once as an Error, and errors from the
 * driver keep their display text.
 */
#include "vistrel/shader_lib/shader_lib.hpp"

namespace vistrel::shader_lib {

std::expected<std::string, Error> ShaderLib::process(rastel::ShaderType type, std::string_view source) const {
  // Any type other than Vertex gets the fragment stage.
  return sources_.process(type == rastel::ShaderType::Vertex ? Stage::Vertex : Stage::Fragment, source);
}

std::expected<rastel::Program, Error> ShaderLib::compile(std::string_view source) const {
  auto vertex_text = process(rastel::ShaderType::Vertex, source);
  if (!vertex_text) return std::unexpected(std::move(vertex_text.error()));
  auto vertex = rastel::Shader::create(context_, rastel::ShaderType::Vertex, *vertex_text);
  if (!vertex) return std::unexpected(Error(vertex.error().display()));

  // The fragment text is produced only after the vertex shader has compiled, so a vertex error
  // hides any fragment error.
  auto fragment_text = process(rastel::ShaderType::Fragment, source);
  if (!fragment_text) return std::unexpected(std::move(fragment_text.error()));
  auto fragment = rastel::Shader::create(context_, rastel::ShaderType::Fragment, *fragment_text);
  if (!fragment) return std::unexpected(Error(fragment.error().display()));

  auto program = rastel::Program::create(context_, {&*vertex, &*fragment});
  if (!program) return std::unexpected(Error(program.error().display()));
  return std::move(*program);
}

}  // namespace vistrel::shader_lib
