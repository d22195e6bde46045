#pragma once
// A lit material: one source compiled twice, as the visible program and, with
// SHADOW_MATERIAL defined, as the program that draws the object into a shadow
// map. The source includes <rovanta> (register_shader_include first).
#include "rastel/program.hpp"
#include "vistrel/shader_lib/shader_lib.hpp"

#include <string_view>

namespace rovanta_fancy_renderer {

struct ShadowMaterial {
  rastel::Program program;
  rastel::Program shadow_program;

  // A program that fails to compile or link ends the program with the
  // driver's log: the view is never half-built.
  static ShadowMaterial compile(const vistrel::shader_lib::ShaderLib& shaders, std::string_view source);
};

}  // namespace rovanta_fancy_renderer
