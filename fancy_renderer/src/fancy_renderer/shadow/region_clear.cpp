#include "fancy_renderer/shadow/region_clear.hpp"

#include "abstract_renderer/compile_or_stop.hpp"
#include "rastel/draw/draw.hpp"

namespace rovanta_fancy_renderer {

namespace {

// Clip z = -1 is window depth 0.
const std::string_view region_clear_source = R"glsl(
#ifdef VERTEX_SHADER
attribute vec2 a_pos;
void main() {
    gl_Position = vec4(a_pos, -1.0, 1.0);
}
#endif
#ifdef FRAGMENT_SHADER
void main() {
    gl_FragColor = vec4(0.0);
}
#endif
)glsl";

std::vector<ClearVertex> whole_viewport() { return {{{-1, -1}}, {{1, -1}}, {{1, 1}}, {{-1, -1}}, {{1, 1}}, {{-1, 1}}}; }

}  // namespace

RegionClear::RegionClear(const rastel::SharedContext& gl, const vistrel::shader_lib::ShaderLib& shaders)
    : program_(rovanta_abstract_renderer::compile_or_stop(shaders, region_clear_source, "shadow map clear")),
      quad_(rastel::VertexBuffer<ClearVertex>::new_static(gl, whole_viewport())) {}

void RegionClear::clear(ShadowMap& map, const TexelRect& texels) const {
  if (is_empty(texels)) return;
  // No depth test, depth and colour written, no blending or culling: every
  // texel of the viewport gets exactly 0.
  rastel::draw::DrawParameters parameters;
  parameters.viewport = texels;
  rastel::draw::draw(map.framebuffer(), program_, rastel::draw::DrawMode::triangles(), quad_, std::make_tuple(),
                     parameters);
}

}  // namespace rovanta_fancy_renderer
