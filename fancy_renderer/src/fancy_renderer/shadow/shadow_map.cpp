#include "fancy_renderer/shadow/shadow_map.hpp"

#include "rastel/draw/draw.hpp"
#include "vistrel/context.hpp"

#include <optional>

namespace rovanta_fancy_renderer {

ShadowMap::ShadowMap(rastel::SharedContext gl, std::uint64_t map_side)
    : gl_(std::move(gl)),
      texture_(rastel::Texture2d::new_raw(gl_, {map_side, map_side})),
      depth_(rastel::Renderbuffer::new_depth(gl_, {map_side, map_side})) {}

ShadowMap ShadowMap::create(vistrel::context::Context& context) { return ShadowMap(context.rastel_context()); }

void ShadowMap::clear() {
  rastel::Framebuffer target = framebuffer();
  rastel::draw::clear(target, color::Color<float>{0.0f, 0.0f, 0.0f, 0.0f}, 0.0f);
}

rastel::Framebuffer ShadowMap::framebuffer() const { return rastel::Framebuffer(gl_, &texture_, &depth_); }

}  // namespace rovanta_fancy_renderer
