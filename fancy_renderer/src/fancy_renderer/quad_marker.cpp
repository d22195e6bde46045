/*
 * Draws one unit quad per call at a given point, size and colour. The quad buffer and the program
 * are built once per marker; only the uniforms change between draws.
 */
#include "fancy_renderer/quad_marker.hpp"

#include "abstract_renderer/compile_or_stop.hpp"

#include "fancy_renderer/shadow/shadow_material.hpp"

#include "rastel/draw/draw.hpp"

namespace rovanta_fancy_renderer::quad_marker {

// The corner buffer is static and built per marker object. A shader that fails to compile stops
// the program under the name "marker".
QuadMarker::QuadMarker(const EngineServices& gpu, std::string_view shader_source)
    : quad_(rastel::VertexBuffer<Vertex>::new_static(gpu.gl,
                                                     rovanta_abstract_renderer::unit_quad::centred_square<"a_offset">())),
      program_(rovanta_abstract_renderer::compile_or_stop(*gpu.shaders, shader_source, "marker")) {}

void QuadMarker::draw(rastel::Framebuffer& framebuffer, geom::Vec3<float> position, float size,
                      color::Color<float> color, const CameraUniforms& camera) {
  using rastel::uniform::uniform;
  // Position, size and colour are set on each call, so one marker object can draw any number of
  // glows or rings in a frame.
  rastel::draw::draw(framebuffer, program_, rastel::draw::DrawMode::triangle_fan(), quad_,
                     rastel::uniform::set(uniform("u_pos", position), uniform("u_size", size),
                                          uniform("u_color", color), std::cref(camera)),
                     effect_parameters());
}

}  // namespace rovanta_fancy_renderer::quad_marker
