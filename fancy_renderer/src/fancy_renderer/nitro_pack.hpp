#pragma once
// The nitro packs: one unit model drawn once per available pack, turning
// slowly about the vertical axis, into the picture and into the shadow map.
#include "fancy_renderer/model_assets.hpp"
#include "fancy_renderer/placed_model.hpp"

namespace rovanta_fancy_renderer::nitro_pack {

using Assets = ModelAssets;

class NitroPack {
 public:
  NitroPack(const EngineServices& gpu, Assets assets);

  // `angle`: the turn about +y in radians, the same for every pack of a frame.
  void draw(rastel::Framebuffer& framebuffer, geom::Vec3<float> position, float radius, float angle,
            const CameraUniforms& camera) const;
  void draw_shadow(rastel::Framebuffer& framebuffer, geom::Vec3<float> position, float radius, float angle,
                   const CameraUniforms& camera, const ShadowUniforms& shadow) const;
  const PlacedModel& model() const { return model_; }

 private:
  PlacedModel model_;
};

}  // namespace rovanta_fancy_renderer::nitro_pack
