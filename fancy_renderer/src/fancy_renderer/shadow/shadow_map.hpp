#pragma once
// A square render target holding packed occluder heights over a ground grid:
// the moving bodies (every frame, around the camera) or the landscape (once).
#include "rastel/framebuffer/framebuffer.hpp"
#include "rastel/framebuffer/renderbuffer.hpp"
#include "rastel/texture/texture2d.hpp"
#include "rastel/uniform.hpp"

#include <cstdint>
#include <tuple>

namespace rovanta_fancy_renderer {

class ShadowMap {
 public:
  inline static constexpr std::uint64_t side = 4096;

  // Texture and depth buffer of side x side, with the one framebuffer that
  // draws into them. Contents are undefined until `clear`.
  explicit ShadowMap(rastel::SharedContext gl, std::uint64_t map_side = side, float coverage = 150.0f,
                     bool warp = true);
  // The framebuffer borrows the texture and the depth buffer: the map stays where it was made.
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Colour (0, 0, 0, 0), depth 0: no occluder anywhere.
  void clear();
  // Draw into the map through it.
  rastel::Framebuffer& framebuffer() { return framebuffer_; }

  // For surfaces that receive shadows from this map.
  auto uniforms() const {
    using rastel::uniform::uniform;
    return std::make_tuple(uniform("u_shadow_coverage", coverage), rastel::uniform::uniform_ref("u_shadowmap", texture_),
                           uniform("u_shadowmap_exp", exp()));
  }
  // For objects drawn into this map.
  auto material_uniforms() const {
    using rastel::uniform::uniform;
    return std::make_tuple(uniform("u_shadow_coverage", coverage), uniform("u_shadowmap_exp", exp()));
  }

  const rastel::Texture2d& texture() const { return texture_; }

  // Half the side, in world units, of the covered ground square.
  float coverage;
  // The radial warp that spends more texels near the centre.
  bool warp;

 private:
  float exp() const { return warp ? 1.0f : 0.0f; }

  rastel::Texture2d texture_;
  rastel::Renderbuffer depth_;
  rastel::Framebuffer framebuffer_;
};

}  // namespace rovanta_fancy_renderer
