#pragma once
// The asset set of a drawer built from one textured model (the ball, the nitro
// pack): "/model.obj" and "/texture.png" of its folder.
#include "rastel/texture/texture2d.hpp"
#include "vistrel/asset/record.hpp"

#include <string>

namespace rovanta_fancy_renderer {

struct ModelAssets {
  std::string model;
  rastel::Texture2d texture;
};
inline auto asset_record(vistrel::asset::Tag<ModelAssets>) {
  using vistrel::asset::file;
  return vistrel::asset::record<ModelAssets>(file("/model.obj", &ModelAssets::model),
                                             file("/texture.png", &ModelAssets::texture));
}

}  // namespace rovanta_fancy_renderer
