#pragma once
// The ball: a unit model with sphere normals, turned by the simulation's
// rotation quaternion, drawn into the picture and into the shadow map.
#include "fancy_renderer/model_assets.hpp"
#include "fancy_renderer/placed_model.hpp"

#include "geom/quat.hpp"

namespace rovanta_fancy_renderer::ball {

using Assets = ModelAssets;

class Ball {
 public:
  Ball(const EngineServices& gpu, Assets assets);

  void draw(rastel::Framebuffer& framebuffer, geom::Vec3<float> position, float radius,
            const geom::Quat<float>& rotation, const CameraUniforms& camera) const;
  // A sphere's shadow does not depend on its turn: drawn unturned.
  void draw_shadow(rastel::Framebuffer& framebuffer, geom::Vec3<float> position, float radius,
                   const CameraUniforms& camera, const ShadowUniforms& shadow) const;
  const PlacedModel& model() const { return model_; }

 private:
  PlacedModel model_;
};

}  // namespace rovanta_fancy_renderer::ball
