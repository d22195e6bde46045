#pragma once
// What the nitro flames and the hit bursts draw with: camera-facing squares,
// one per instance record of a dynamic buffer, in one instanced draw of the
// centred quad with a translucent effect program of the drawer's own.
#include "fancy_renderer/gpu.hpp"

#include "abstract_renderer/compile_or_stop.hpp"
#include "abstract_renderer/unit_quad.hpp"

#include "rastel/draw/draw.hpp"
#include "rastel/framebuffer/framebuffer.hpp"
#include "rastel/program.hpp"
#include "rastel/vertex/buffer.hpp"

#include <string_view>
#include <vector>

namespace rovanta_fancy_renderer {

template <rastel::vertex::Vertex Instance>
class InstancedQuads {
 public:
  using Corner = rovanta_abstract_renderer::unit_quad::Vertex<"a_offset">;

  // The program reads the corners (-1..1) as "a_offset", the instance fields
  // and the camera uniforms; one that does not compile stops the program.
  InstancedQuads(const EngineServices& gpu, std::string_view shader_source, std::string_view what)
      : quad_(rastel::VertexBuffer<Corner>::new_static(
            gpu.gl, rovanta_abstract_renderer::unit_quad::centred_square<"a_offset">())),
        instances_(rastel::VertexBuffer<Instance>::new_dynamic(gpu.gl, {})),
        program_(rovanta_abstract_renderer::compile_or_stop(*gpu.shaders, shader_source, what)) {}

  const std::vector<Instance>& instances() const { return instances_.data(); }
  // Marks the buffer for upload before the next draw.
  std::vector<Instance>& instances_mut() { return instances_.data_mut(); }

  void draw(rastel::Framebuffer& framebuffer, const CameraUniforms& camera) {
    rastel::draw::draw(framebuffer, program_, rastel::draw::DrawMode::triangle_fan(),
                       rastel::vertex::instanced(quad_, instances_), camera, effect_parameters());
  }

 private:
  rastel::VertexBuffer<Corner> quad_;
  rastel::VertexBuffer<Instance> instances_;
  rastel::Program program_;
};

}  // namespace rovanta_fancy_renderer
