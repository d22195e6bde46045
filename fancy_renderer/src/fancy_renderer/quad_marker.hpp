#pragma once
// A unit quad placed at a point and scaled by a size, drawn with a translucent
// effect program of its own: the glows over nitro packs and the rings under
// bodies differ only in their shader.
#include "fancy_renderer/gpu.hpp"

#include "abstract_renderer/unit_quad.hpp"

#include "color/color.hpp"
#include "geom/vec2.hpp"
#include "geom/vec3.hpp"
#include "rastel/framebuffer/framebuffer.hpp"
#include "rastel/program.hpp"
#include "rastel/vertex/buffer.hpp"

#include <string_view>

namespace rovanta_fancy_renderer::quad_marker {

using Vertex = rovanta_abstract_renderer::unit_quad::Vertex<"a_offset">;

class QuadMarker {
 public:
  // The program reads "u_pos", "u_size", "u_color", the camera uniforms and
  // the quad's corners (-1..1) as "a_offset"; one that does not compile stops
  // the program.
  QuadMarker(const EngineServices& gpu, std::string_view shader_source);

  void draw(rastel::Framebuffer& framebuffer, geom::Vec3<float> position, float size, color::Color<float> color,
            const CameraUniforms& camera);

 private:
  rastel::VertexBuffer<Vertex> quad_;
  rastel::Program program_;
};

}  // namespace rovanta_fancy_renderer::quad_marker
