#pragma once
// A soft round glow facing the camera: brightest in the centre, gone at the
// quad's inscribed circle. Drawn over every nitro pack that can be picked up.
#include "fancy_renderer/quad_marker.hpp"

#include <memory>
#include <string_view>

namespace rovanta_fancy_renderer::light_particle {

extern const std::string_view glow_shader_source;

class LightParticle : public quad_marker::QuadMarker {
 public:
  explicit LightParticle(const EngineServices& gpu) : QuadMarker(gpu, glow_shader_source) {}
};

}  // namespace rovanta_fancy_renderer::light_particle
