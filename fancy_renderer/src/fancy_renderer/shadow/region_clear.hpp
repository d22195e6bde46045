#pragma once
// Clears a rectangle of a shadow map's texels to what a whole clear leaves
// (colour 0, depth 0) by drawing one quad over it: the GL wrapper's clear
// always takes the whole target, and a 4096 x 4096 map is costly to clear
// when the casters reach only a small part of it.
#include "fancy_renderer/shadow/caster_reach.hpp"
#include "fancy_renderer/shadow/shadow_map.hpp"

#include "rastel/program.hpp"
#include "rastel/vertex/attribute.hpp"
#include "rastel/vertex/buffer.hpp"
#include "vistrel/shader_lib/shader_lib.hpp"

namespace rovanta_fancy_renderer {

struct ClearVertex {
  geom::Vec2<float> a_pos;
};
inline auto vertex_record(rastel::vertex::Tag<ClearVertex>) {
  return rastel::vertex::record<ClearVertex>(rastel::vertex::field("a_pos", &ClearVertex::a_pos));
}

class RegionClear {
 public:
  RegionClear(const rastel::SharedContext& gl, const vistrel::shader_lib::ShaderLib& shaders);

  void clear(ShadowMap& map, const TexelRect& texels) const;

 private:
  rastel::Program program_;
  rastel::VertexBuffer<ClearVertex> quad_;
};

}  // namespace rovanta_fancy_renderer
