/*
 * Compiles one lit-material source twice, as the visible program and as the shadow-map program,
 * stopping the program if either fails.
 */
#include "fancy_renderer/shadow/shadow_material.hpp"

#include "abstract_renderer/compile_or_stop.hpp"

#include <string>

namespace rovanta_fancy_renderer {

ShadowMaterial ShadowMaterial::compile(const vistrel::shader_lib::ShaderLib& shaders, std::string_view source) {
  rastel::Program program = rovanta_abstract_renderer::compile_or_stop(shaders, source, "lit material");
  // The define is put before the whole source so every SHADOW_MATERIAL branch in it sees it.
  rastel::Program shadow_program = rovanta_abstract_renderer::compile_or_stop(
      shaders, "#define SHADOW_MATERIAL\n" + std::string(source), "shadow material");
  return ShadowMaterial{std::move(program), std::move(shadow_program)};
}

}  // namespace rovanta_fancy_renderer
