#pragma once
// What the ball and the nitro pack drawers share: a unit-size textured model,
// placed per draw by a position, a radius and a turn, lit without receiving
// shadows, in the picture or into a shadow map.
#include "fancy_renderer/gpu.hpp"
#include "vistrel/obj.hpp"
#include "fancy_renderer/shadow/shadow_material.hpp"
#include "fancy_renderer/unit_model.hpp"

#include "geom/mat4.hpp"
#include "geom/vec3.hpp"
#include "rastel/framebuffer/framebuffer.hpp"
#include "rastel/texture/texture2d.hpp"
#include "rastel/vertex/buffer.hpp"

#include <string_view>

namespace rovanta_fancy_renderer {

class PlacedModel {
 public:
  // A model that cannot be read or scaled ends the program with the reason.
  PlacedModel(const EngineServices& gpu, std::string_view model_text, Normals normals, std::string_view what,
              rastel::Texture2d texture);

  void draw(rastel::Framebuffer& framebuffer, geom::Vec3<float> position, float radius,
            const geom::Mat4<float>& model_matrix, const CameraUniforms& camera) const;
  void draw_shadow(rastel::Framebuffer& framebuffer, geom::Vec3<float> position, float radius,
                   const geom::Mat4<float>& model_matrix, const CameraUniforms& camera,
                   const ShadowUniforms& shadow) const;

  // Every texel of the texture has alpha 1, so the blended draw covers what
  // lies behind it as an unblended one would.
  bool opaque() const { return opaque_; }

  std::size_t vertex_count() const { return mesh_.size(); }
  const std::vector<vistrel::obj::Vertex>& vertices() const { return mesh_.data(); }

 private:
  rastel::VertexBuffer<vistrel::obj::Vertex> mesh_;
  rastel::Texture2d texture_;
  ShadowMaterial material_;
  bool opaque_;
};

}  // namespace rovanta_fancy_renderer
