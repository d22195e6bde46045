#include "schematic_renderer/services.hpp"

#include "logging/fatal.hpp"

#include <string>

namespace rovanta_schematic_renderer {

rastel::Program compile_program(const Services& services, std::string_view source, std::string_view what) {
  auto program = services.shaders->compile(source);
  if (!program) logging::fatal("Failed to compile the " + std::string(what) + " program", program.error().display());
  return std::move(*program);
}

}  // namespace rovanta_schematic_renderer
