#pragma once
// What every drawer of the 3D view builds and draws with: the engine's
// services, the camera's uniforms and the draw states of the frame's passes.
#include "abstract_renderer/camera/camera.hpp"
#include "abstract_renderer/engine_services.hpp"
#include "fancy_renderer/shadow/shadow_map.hpp"
#include "rastel/context.hpp"
#include "rastel/draw/parameters.hpp"

#include <memory>
#include <string_view>
#include <tuple>
#include <utility>

namespace rovanta_fancy_renderer {

// The drawers build their GPU objects from the engine's GL context and
// shader library.
using rovanta_abstract_renderer::EngineServices;

// The camera's uniform set as every draw of the scene receives it, with the
// centre of the dynamic shadow map, which follows the camera: its x and z.
inline auto camera_uniforms(const rovanta_abstract_renderer::camera::Camera& camera) {
  return std::tuple_cat(camera.uniforms(), std::make_tuple(rastel::uniform::uniform(
                                               "u_shadowmap_center", geom::Vec2<float>{camera.position.x, camera.position.z})));
}
using CameraUniforms = decltype(camera_uniforms(std::declval<const rovanta_abstract_renderer::camera::Camera&>()));
// What an object drawn into a shadow map receives from the map.
using ShadowUniforms = decltype(std::declval<const ShadowMap&>().material_uniforms());

// Lit bodies in the picture, and the same bodies drawn into a shadow map (the
// highest surface wins; front faces culled).
inline rastel::draw::DrawParameters picture_parameters(bool blend) {
  rastel::draw::DrawParameters p;
  p.depth_func = rastel::draw::DepthFunc::Less;
  p.cull_face = rastel::draw::CullFace::Back;
  if (blend) p.blend_mode = rastel::draw::BlendMode::Alpha;
  return p;
}
inline rastel::draw::DrawParameters shadow_parameters() {
  rastel::draw::DrawParameters p;
  p.depth_func = rastel::draw::DepthFunc::Greater;
  p.cull_face = rastel::draw::CullFace::Front;
  return p;
}

// Translucent effects: hidden by nearer opaque geometry, never hiding each other.
inline rastel::draw::DrawParameters effect_parameters() {
  rastel::draw::DrawParameters p;
  p.depth_func = rastel::draw::DepthFunc::Less;
  p.write_depth = false;
  p.blend_mode = rastel::draw::BlendMode::Alpha;
  return p;
}

}  // namespace rovanta_fancy_renderer
