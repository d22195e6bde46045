#include "fancy_renderer/shadow/shadow_material.hpp"

#include "vistrel/context.hpp"
#include "vistrel/error.hpp"

#include <string>

namespace rovanta_fancy_renderer {

rastel::Program compile_or_die(const vistrel::shader_lib::ShaderLib& shaders, std::string_view source) {
  auto program = shaders.compile(source);
  if (!program) vistrel::fatal_error(program.error());
  return std::move(*program);
}

ShadowMaterial ShadowMaterial::compile(const vistrel::shader_lib::ShaderLib& shaders, std::string_view source) {
  rastel::Program program = compile_or_die(shaders, source);
  rastel::Program shadow_program = compile_or_die(shaders, "#define SHADOW_MATERIAL\n" + std::string(source));
  return ShadowMaterial{std::move(program), std::move(shadow_program)};
}

ShadowMaterial ShadowMaterial::compile(vistrel::context::Context& context, std::string_view source) {
  return compile(context.shader_lib(), source);
}

}  // namespace rovanta_fancy_renderer
