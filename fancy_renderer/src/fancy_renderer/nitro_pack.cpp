/*
 * Passes each pack draw to one shared PlacedModel. pack_model_matrix(angle) builds the turn for
 * both the picture draw and the shadow draw, so a pack's shadow turns with it.
 */
#include "fancy_renderer/nitro_pack.hpp"

namespace rovanta_fancy_renderer::nitro_pack {

// The model's normals are kept as read from the file, and the text "nitro pack" names the model in
// fatal errors.
NitroPack::NitroPack(const EngineServices& gpu, Assets assets)
    : model_(gpu, assets.model, Normals::FromFile, "nitro pack", std::move(assets.texture)) {}

void NitroPack::draw(rastel::Framebuffer& framebuffer, geom::Vec3<float> position, float radius, float angle,
                     const CameraUniforms& camera) const {
  model_.draw(framebuffer, position, radius, pack_model_matrix(angle), camera);
}

void NitroPack::draw_shadow(rastel::Framebuffer& framebuffer, geom::Vec3<float> position, float radius, float angle,
                            const CameraUniforms& camera, const ShadowUniforms& shadow) const {
  model_.draw_shadow(framebuffer, position, radius, pack_model_matrix(angle), camera, shadow);
}

}  // namespace rovanta_fancy_renderer::nitro_pack
