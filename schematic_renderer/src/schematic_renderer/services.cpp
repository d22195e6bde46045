/*
 * Compiles an embedded shader program through the services' shader library and stops the program
 * if compilation fails.
 */
#include "schematic_renderer/services.hpp"

#include "abstract_renderer/compile_or_stop.hpp"

#include "logging/fatal.hpp"

#include <string>

namespace rovanta_schematic_renderer {

rastel::Program compile_program(const Services& services, std::string_view source, std::string_view what) {
  return rovanta_abstract_renderer::compile_or_stop(*services.shaders, source, what);
}

}  // namespace rovanta_schematic_renderer
