/*
 * Uploads a unit-size model once, then draws it many times. Each draw call supplies a position, a
 * radius and a model matrix as uniforms: the picture draw with the texture and camera, and the
 * shadow draw with the shadow uniforms and no texture.
 */
#include "fancy_renderer/placed_model.hpp"

#include "fancy_renderer/texture_alpha.hpp"

#include "rastel/draw/draw.hpp"

namespace rovanta_fancy_renderer {
namespace {

// unit_model reports an unreadable or unscalable mesh as an error; that error goes to
// vistrel::fatal_error.
std::vector<vistrel::obj::Vertex> mesh_or_die(std::string_view text, Normals normals, std::string_view what) {
  auto mesh = unit_model(text, normals, what);
  if (!mesh) vistrel::fatal_error(mesh.error());
  return std::move(*mesh);
}

}  // namespace

// The members are initialised in declaration order, so texture_ already holds the moved-in texture
// when opaque_ reads its lowest alpha. Reordering the fields would make that read see a moved-from
// object. material_ compiles both the picture program and the shadow program from one shader
// source.
PlacedModel::PlacedModel(const EngineServices& gpu, std::string_view model_text, Normals normals, std::string_view what,
                         rastel::Texture2d texture)
    : mesh_(rastel::VertexBuffer<vistrel::obj::Vertex>::new_static(gpu.gl, mesh_or_die(model_text, normals, what))),
      texture_(std::move(texture)),
      material_(ShadowMaterial::compile(*gpu.shaders, unit_model_shader_source)),
      opaque_(lowest_alpha(gpu.gl, texture_) == 255) {}

void PlacedModel::draw(rastel::Framebuffer& framebuffer, geom::Vec3<float> position, float radius,
                       const geom::Mat4<float>& model_matrix, const CameraUniforms& camera) const {
  using rastel::uniform::uniform;
  // The camera is passed by reference into the uniform set instead of being copied on each draw.
  rastel::draw::draw(framebuffer, material_.program, rastel::draw::DrawMode::triangles(), mesh_,
                     rastel::uniform::set(uniform("u_position", position), rastel::uniform::uniform_ref("u_texture", texture_),
                                          uniform("u_radius", radius), uniform("u_model_matrix", model_matrix),
                                          std::cref(camera)),
                     picture_parameters(true));
}

void PlacedModel::draw_shadow(rastel::Framebuffer& framebuffer, geom::Vec3<float> position, float radius,
                              const geom::Mat4<float>& model_matrix, const CameraUniforms& camera,
                              const ShadowUniforms& shadow) const {
  using rastel::uniform::uniform;
  // Only the shadow program is used here, and the texture is not bound.
  rastel::draw::draw(framebuffer, material_.shadow_program, rastel::draw::DrawMode::triangles(), mesh_,
                     rastel::uniform::set(uniform("u_position", position), uniform("u_radius", radius),
                                          uniform("u_model_matrix", model_matrix), std::cref(shadow), std::cref(camera)),
                     shadow_parameters());
}

}  // namespace rovanta_fancy_renderer
