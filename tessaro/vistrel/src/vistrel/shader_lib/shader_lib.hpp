#pragma once
// Compiles single-source GLSL programs: the source is expanded and compiled
// once as vertex and once as fragment shader (with VERTEX_SHADER or
// FRAGMENT_SHADER defined after the GLSL ES 1.00 header and the prelude), and
// the two stages are linked.
#include "vistrel/error.hpp"
#include "vistrel/shader_lib/shader_sources.hpp"

#include "rastel/program.hpp"

#include <expected>
#include <string>
#include <string_view>

namespace vistrel::shader_lib {

class ShaderLib {
 public:
  explicit ShaderLib(rastel::SharedContext context) : context_(std::move(context)) {}

  // Registers a snippet for "#include <name>"; replaces one of the same name.
  // Programs compiled earlier are unaffected.
  void add(std::string_view name, std::string_view source) { sources_.add(name, source); }
  std::expected<std::string, Error> preprocess(std::string_view source) const { return sources_.preprocess(source); }
  std::expected<std::string, Error> process(rastel::ShaderType type, std::string_view source) const;
  // The program, or an error carrying the driver's compile or link log.
  std::expected<rastel::Program, Error> compile(std::string_view source) const;

  const ShaderSources& sources() const { return sources_; }

 private:
  rastel::SharedContext context_;
  ShaderSources sources_;
};

}  // namespace vistrel::shader_lib
