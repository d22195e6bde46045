/*
 * Compiles a shader program from the shared shader library; on failure it reports a fatal error
 * naming `what`, with the compiler's message.
 */
#include "fancy_renderer/gpu.hpp"

#include "logging/fatal.hpp"

#include <string>

namespace rovanta_fancy_renderer {

rastel::Program compile_program(const Gpu& gpu, std::string_view source, std::string_view what) {
  auto program = gpu.shaders.compile(source);
  if (!program) logging::fatal("Failed to compile the " + std::string(what) + " program", program.error().display());
  return std::move(*program);
}

}  // namespace rovanta_fancy_renderer
