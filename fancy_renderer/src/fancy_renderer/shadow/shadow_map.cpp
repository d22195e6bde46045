/*
 * Builds the shadow map's square colour texture and depth buffer with the framebuffer that draws
 * into both, and resets them to the no-occluder state.
 */
#include "fancy_renderer/shadow/shadow_map.hpp"

#include "rastel/draw/draw.hpp"

namespace rovanta_fancy_renderer {

// Members initialise in declaration order, so texture_ and depth_ exist before framebuffer_ takes
// their addresses; gl is copied into the first two and moved only into the last.
ShadowMap::ShadowMap(rastel::SharedContext gl, std::uint64_t map_side, float coverage, bool warp)
    : coverage(coverage),
      warp(warp),
      texture_(rastel::Texture2d::new_raw(gl, {map_side, map_side})),
      depth_(rastel::Renderbuffer::new_depth(gl, {map_side, map_side})),
      framebuffer_(std::move(gl), &texture_, &depth_) {}

void ShadowMap::clear() { rastel::draw::clear(framebuffer_, color::Color<float>{0.0f, 0.0f, 0.0f, 0.0f}, 0.0f); }

}  // namespace rovanta_fancy_renderer
