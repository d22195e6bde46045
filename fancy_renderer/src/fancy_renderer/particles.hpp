#pragma once
// The nitro flames' drawer: the particle list in a dynamic instance buffer, all
// particles in one instanced draw of a camera-facing square.
#include "fancy_renderer/flames.hpp"
#include "fancy_renderer/gpu.hpp"
#include "fancy_renderer/instanced_quads.hpp"

#include "rastel/framebuffer/framebuffer.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace rovanta_fancy_renderer::particles {

extern const std::string_view particle_shader_source;

class Particles {
 public:
  explicit Particles(const EngineServices& gpu);

  void spawn(geom::Vec3<float> position, geom::Vec3<float> velocity, std::uint64_t player_index);
  void update(double dt);
  void clear();
  void draw(rastel::Framebuffer& framebuffer, const CameraUniforms& camera);

  const std::vector<Instance>& instances() const { return sprites_.instances(); }

 private:
  InstancedQuads<Instance> sprites_;
};

}  // namespace rovanta_fancy_renderer::particles
