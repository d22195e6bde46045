#pragma once
// The textured arena: 13 static parts drawn with one lit, shadowed material in
// two passes per frame (from inside, then translucently from outside), and
// written out as Wavefront OBJ on request.
#include "fancy_renderer/arena/arena_plan.hpp"
#include "fancy_renderer/arena/goal_flash.hpp"
#include "fancy_renderer/arena/vertex.hpp"
#include "fancy_renderer/gpu.hpp"
#include "fancy_renderer/shadow/shadow_map.hpp"
#include "fancy_renderer/shadow/shadow_material.hpp"

#include "rastel/framebuffer/framebuffer.hpp"
#include "rastel/texture/texture2d.hpp"
#include "rastel/vertex/buffer.hpp"
#include "vistrel/asset/record.hpp"
#include "vistrel/shader_lib/shader_lib.hpp"

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vistrel::context {
class Context;
}

namespace rovanta_fancy_renderer::arena {

// The 13 textures, loaded from the arena folder in this order.
struct Assets {
  rastel::Texture2d ground;
  rastel::Texture2d bottom_corner;
  rastel::Texture2d goal_outline;
  rastel::Texture2d goal_outline_alfa;
  rastel::Texture2d top_corner;
  rastel::Texture2d top_corner_alfa;
  rastel::Texture2d ceiling;
  rastel::Texture2d hexagon;
  rastel::Texture2d overlay_center;
  rastel::Texture2d overlay_line;
  rastel::Texture2d overlay_goal;
  rastel::Texture2d extend_goal;
  rastel::Texture2d extend_goal_alfa;
};

inline auto asset_record(vistrel::asset::Tag<Assets>) {
  using vistrel::asset::file;
  return vistrel::asset::record<Assets>(
      file("/ground.png", &Assets::ground), file("/bottom_corner.png", &Assets::bottom_corner),
      file("/goal_outline.png", &Assets::goal_outline), file("/goal_outline_alfa.png", &Assets::goal_outline_alfa),
      file("/top_corner.png", &Assets::top_corner), file("/top_corner_alfa.png", &Assets::top_corner_alfa),
      file("/ceiling.png", &Assets::ceiling), file("/hexagon.png", &Assets::hexagon),
      file("/overlay_center.png", &Assets::overlay_center), file("/overlay_line.png", &Assets::overlay_line),
      file("/overlay_goal.png", &Assets::overlay_goal), file("/extend_goal.png", &Assets::extend_goal),
      file("/extend_goal_alfa.png", &Assets::extend_goal_alfa));
}

using SharedTexture = std::shared_ptr<const rastel::Texture2d>;

struct ArenaPart {
  std::string_view name;
  SharedTexture texture;
  std::optional<SharedTexture> alpha_texture;
  rastel::VertexBuffer<Vertex> geometry;
  geom::Vec2<float> texture_scale;
  // The self-emission where it is the same everywhere: 0 without an emission
  // texture, 1 for the one white texel.
  std::optional<float> constant_emission;
  // No texel of the colour texture has alpha 0, so no fragment is discarded.
  bool opaque_texture = false;
  // Every texel of the colour texture has alpha 1: in the first pass the part
  // covers what lies behind it as an unblended draw would.
  bool fully_opaque_texture = false;
  // Index into the arena's specialised programs.
  std::size_t program = 0;
};

extern const std::string_view arena_shader_source;

class Arena {
 public:
  // The scales come from "textures.json" or the built-in ones (`load_textures_properties`).
  static Arena create_with(const EngineServices& gpu, const rovanta_model::client_view::Arena& arena, Assets assets,
                           const ArenaTexturesProperties& scales);

  // One pass over the 13 parts: the first from inside (back faces culled), the
  // second from outside (front faces culled) with the outside-wall opacity.
  void draw(rastel::Framebuffer& framebuffer, const CameraUniforms& camera, const ShadowMap& shadow_map,
            const std::optional<GoalFlash>& goal_flash, bool first_pass, double outside_wall_opacity) const;

  // Parts first to last (excluded) of the same pass, for a caller that draws
  // the pass in pieces in the parts' order.
  void draw_parts(rastel::Framebuffer& framebuffer, const CameraUniforms& camera, const ShadowMap& shadow_map,
                  const std::optional<GoalFlash>& goal_flash, bool first_pass, double outside_wall_opacity,
                  std::size_t first, std::size_t last) const;
  // How many parts, from the first on, have fully opaque textures.
  std::size_t opaque_lead() const;

  // Creates or truncates the file and writes the parts as Wavefront OBJ; the
  // operating system's error text on failure.
  std::expected<void, std::string> export_obj(const std::string& path) const;
  // The whole OBJ text.
  std::string obj_text() const;

  const std::vector<ArenaPart>& parts() const { return parts_; }

  // On (the default): each part is drawn with the program specialised to it,
  // which gives the same pixels with less work per fragment. Off: every part
  // with the one general program, to measure against.
  void set_specialised(bool on) { specialised_ = on; }

 private:
  Arena(std::vector<ArenaPart> parts, ShadowMaterial material, std::vector<rastel::Program> specialised_programs,
        rastel::Texture2d no_emission_texture)
      : parts_(std::move(parts)),
        material_(std::move(material)),
        specialised_programs_(std::move(specialised_programs)),
        no_emission_texture_(std::move(no_emission_texture)) {}

  std::vector<ArenaPart> parts_;
  ShadowMaterial material_;
  std::vector<rastel::Program> specialised_programs_;
  rastel::Texture2d no_emission_texture_;
  bool specialised_ = true;
};

// The defines that specialise the arena shader to a part (empty for a part
// that needs the general program).
std::string specialisation_defines(const ArenaPart& part);

}  // namespace rovanta_fancy_renderer::arena
