#pragma once
// A lit material: one source compiled twice, as the visible program and, with
// SHADOW_MATERIAL defined, as the program that draws the object into a shadow
// map. The source includes <rovanta> (register_shader_include first).
#include "rastel/program.hpp"
#include "vistrel/shader_lib/shader_lib.hpp"

#include <string_view>

namespace vistrel::context {
class Context;
}

namespace rovanta_fancy_renderer {

struct ShadowMaterial {
  rastel::Program program;
  rastel::Program shadow_program;

  // A program that fails to compile or link ends the program with the
  // driver's log: the view is never half-built.
  static ShadowMaterial compile(const vistrel::shader_lib::ShaderLib& shaders, std::string_view source);
  static ShadowMaterial compile(vistrel::context::Context& context, std::string_view source);
};

// Compiles a built-in program or ends the program with the driver's log.
rastel::Program compile_or_die(const vistrel::shader_lib::ShaderLib& shaders, std::string_view source);

}  // namespace rovanta_fancy_renderer
