#pragma once
// The schematic arena: every surface flat-coloured with a 3D checker of
// 10-unit bands, reddish on the half with the goal at +z and greenish on the
// other; opaque from inside, translucent from outside.
#include "schematic_renderer/camera_uniforms.hpp"
#include "abstract_renderer/engine_services.hpp"

#include "color/color.hpp"
#include "geom/vec3.hpp"
#include "model/client_view.hpp"
#include "rastel/framebuffer/framebuffer.hpp"
#include "rastel/program.hpp"
#include "rastel/vertex/attribute.hpp"
#include "rastel/vertex/buffer.hpp"

#include <array>
#include <string_view>
#include <vector>

namespace rovanta_schematic_renderer::arena {

struct Vertex {
  geom::Vec3<float> a_pos;
};
inline auto vertex_record(rastel::vertex::Tag<Vertex>) {
  return rastel::vertex::record<Vertex>(rastel::vertex::field("a_pos", &Vertex::a_pos));
}

extern const std::string_view program_source;

struct MeshData {
  std::vector<Vertex> vertices;  // a plain triangle list
  color::Color<float> color;
};

// The six meshes in drawing order: ground, rounded edges, walls and ceiling,
// each first for the +z half and then for its mirror.
std::array<MeshData, 6> arena_mesh_data(const rovanta_model::client_view::Arena& arena);

class Arena {
 public:
  Arena(const rovanta_abstract_renderer::EngineServices& services, const rovanta_model::client_view::Arena& arena);

  // Inside: back faces culled, opaque. Outside: front faces culled, the mesh
  // alpha times the opacity. Both test and write depth.
  void draw(rastel::Framebuffer& framebuffer, const CameraUniforms& camera, bool inside, double opacity) const;

 private:
  struct Mesh {
    rastel::VertexBuffer<Vertex> buffer;
    color::Color<float> color;
  };
  static std::vector<Mesh> upload(const rovanta_abstract_renderer::EngineServices& services,
                                  const rovanta_model::client_view::Arena& arena);

  std::vector<Mesh> meshes_;
  rastel::Program program_;
};

}  // namespace rovanta_schematic_renderer::arena
