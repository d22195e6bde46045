#pragma once
// The scenery around the arena: landscape, stones, four buildings and six
// spotlight masts, static in world coordinates, lit and shadowed through the
// static shadow map that they alone fill, once.
#include "fancy_renderer/gpu.hpp"
#include "vistrel/obj.hpp"
#include "fancy_renderer/shadow/shadow_map.hpp"
#include "fancy_renderer/shadow/shadow_material.hpp"

#include "model/client_view.hpp"
#include "rastel/framebuffer/framebuffer.hpp"
#include "rastel/texture/texture2d.hpp"
#include "rastel/vertex/buffer.hpp"
#include "vistrel/asset/record.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rovanta_fancy_renderer::environment {

namespace textures {
// The five building textures of the "buildings" folder.
struct BuildingsTextures {
  rastel::Texture2d arena_bridge;
  rastel::Texture2d arena_building;
  rastel::Texture2d main_arena;
  rastel::Texture2d satellite_dish;
  rastel::Texture2d spotlight;
};
inline auto asset_record(vistrel::asset::Tag<BuildingsTextures>) {
  using vistrel::asset::file;
  using T = BuildingsTextures;
  return vistrel::asset::record<T>(file("/ArenaBridge.png", &T::arena_bridge),
                                   file("/ArenaBuilding.png", &T::arena_building), file("/MainArena.png", &T::main_arena),
                                   file("/SatelliteDish.png", &T::satellite_dish), file("/Spotlight.png", &T::spotlight));
}
}  // namespace textures

// The land model, the building group, the mast model and the building textures.
struct Assets {
  std::string land;
  std::string buildings;
  std::string spotlight;
  textures::BuildingsTextures textures;
};
inline auto asset_record(vistrel::asset::Tag<Assets>) {
  using vistrel::asset::file;
  using vistrel::asset::folder;
  return vistrel::asset::record<Assets>(file("/environment.obj", &Assets::land),
                                        file("/buildings/ArenaGroup.obj", &Assets::buildings),
                                        file("/buildings/Spotlight.obj", &Assets::spotlight),
                                        folder("buildings", &Assets::textures));
}

extern const std::string_view environment_shader_source;

class Environment {
 public:
  // A model without an object the scenery needs, a mast model that cannot be
  // sized, or a program that does not build ends the program with the reason.
  Environment(const EngineServices& gpu, Assets assets, const rovanta_model::client_view::Arena& arena);

  // Land, stones, buildings and masts into the static map (centred at the origin).
  void draw_shadow(ShadowMap& map) const;
  // Land, stones, buildings and masts into the picture, shadowed by the static map.
  void draw(rastel::Framebuffer& framebuffer, const CameraUniforms& camera, const ShadowMap& static_map) const;

  struct Building {
    rastel::VertexBuffer<vistrel::obj::Vertex> mesh;
    std::shared_ptr<const rastel::Texture2d> texture;
  };
  const std::vector<Building>& buildings() const { return buildings_; }

  // On (the default): with an unwarped map, programs that leave out the
  // warp's unused work draw the same pixels. Off: the general programs, to
  // measure against.
  void set_specialised(bool on) { specialised_ = on; }

 private:
  struct Landscape {
    rastel::VertexBuffer<vistrel::obj::Vertex> land;
    rastel::VertexBuffer<vistrel::obj::Vertex> stones;
  };
  static Landscape load_landscape(const EngineServices& gpu, std::string_view text);

  Landscape landscape_;
  ShadowMaterial material_;
  std::vector<Building> buildings_;
  ShadowMaterial building_material_;
  // The picture programs for unwarped maps.
  rastel::Program unwarped_program_;
  rastel::Program unwarped_building_program_;
  bool specialised_ = true;
};

}  // namespace rovanta_fancy_renderer::environment
