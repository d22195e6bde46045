/*
 * Compiles one built-in GPU program through the shader library; if compilation fails, it calls the
 * fatal logger with the program's name and the driver's log.
 */
#include "abstract_renderer/compile_or_stop.hpp"

#include "logging/fatal.hpp"

#include <string>

namespace rovanta_abstract_renderer {

rastel::Program compile_or_stop(const vistrel::shader_lib::ShaderLib& shaders, std::string_view source,
                                std::string_view what) {
  auto program = shaders.compile(source);
  if (!program) logging::fatal("Failed to compile the " + std::string(what) + " program", program.error().display());
  return std::move(*program);
}

}  // namespace rovanta_abstract_renderer
