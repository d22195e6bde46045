#pragma once
// The 3D view's lighting model and shadow-map functions, shared by every lit
// surface through "#include <rovanta>". One directional light, an ambient
// floor of 0.4, and shadow maps that store, for each point of a ground grid,
// the packed height of the highest occluder along the light ray.
#include "vistrel/shader_lib/shader_lib.hpp"

#include <string_view>

namespace rovanta_fancy_renderer {

inline constexpr std::string_view shader_include_name = "rovanta";

extern const std::string_view shader_include_source;

// Must run before the first program that includes the snippet is compiled.
void register_shader_include(vistrel::shader_lib::ShaderLib& shaders);

}  // namespace rovanta_fancy_renderer
