#pragma once
// The hit bursts' drawer: the squares of every collision marker of the view in
// one instanced draw, rebuilt from the markers every frame.
#include "fancy_renderer/gpu.hpp"
#include "fancy_renderer/hits/bursts.hpp"
#include "fancy_renderer/instanced_quads.hpp"

#include "rastel/framebuffer/framebuffer.hpp"

#include <span>
#include <string_view>

namespace rovanta_fancy_renderer::hits {

extern const std::string_view burst_shader_source;

class Hits {
 public:
  explicit Hits(const EngineServices& gpu);

  void update(std::span<const rovanta_model::render_view::Hit> hits);
  void draw(rastel::Framebuffer& framebuffer, const CameraUniforms& camera);

  const Pattern& pattern() const { return pattern_; }
  const std::vector<Instance>& instances() const { return squares_.instances(); }

 private:
  Pattern pattern_;
  InstancedQuads<Instance> squares_;
};

}  // namespace rovanta_fancy_renderer::hits
