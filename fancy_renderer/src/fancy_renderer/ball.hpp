#pragma once
// The ball: a unit model with sphere normals, turned by the simulation's
// rotation quaternion, drawn into the picture and into the shadow map.
#include "fancy_renderer/placed_model.hpp"

#include "geom/quat.hpp"
#include "vistrel/asset/record.hpp"

#include <memory>
#include <string>

namespace rovanta_fancy_renderer::ball {

// "/model.obj" and "/texture.png" of the ball's folder.
struct Assets {
  std::string model;
  rastel::Texture2d texture;
};
inline auto asset_record(vistrel::asset::Tag<Assets>) {
  using vistrel::asset::file;
  return vistrel::asset::record<Assets>(file("/model.obj", &Assets::model), file("/texture.png", &Assets::texture));
}

class Ball {
 public:
  Ball(const Gpu& gpu, Assets assets);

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
