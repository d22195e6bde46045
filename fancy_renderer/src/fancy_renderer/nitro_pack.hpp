#pragma once
// The nitro packs: one unit model drawn once per available pack, turning
// slowly about the vertical axis, into the picture and into the shadow map.
#include "fancy_renderer/placed_model.hpp"

#include "vistrel/asset/record.hpp"

#include <memory>
#include <string>

namespace rovanta_fancy_renderer::nitro_pack {

// "/model.obj" and "/texture.png" of the pack's folder.
struct Assets {
  std::string model;
  rastel::Texture2d texture;
};
inline auto asset_record(vistrel::asset::Tag<Assets>) {
  using vistrel::asset::file;
  return vistrel::asset::record<Assets>(file("/model.obj", &Assets::model), file("/texture.png", &Assets::texture));
}

class NitroPack {
 public:
  NitroPack(const Gpu& gpu, Assets assets);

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
