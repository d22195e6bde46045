#pragma once
// The views' built-in GPU programs: one that does not compile or link is a
// broken build, and ends the program when its owner is built.
#include "rastel/program.hpp"
#include "vistrel/shader_lib/shader_lib.hpp"

#include <string_view>

namespace rovanta_abstract_renderer {

// The program, or the end of the program with "Failed to compile the <what>
// program" and the driver's log.
rastel::Program compile_or_stop(const vistrel::shader_lib::ShaderLib& shaders, std::string_view source,
                                std::string_view what);

}  // namespace rovanta_abstract_renderer
