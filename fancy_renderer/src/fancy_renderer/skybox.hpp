#pragma once
// The sky: an open box of five faces (no floor) around the eye, textured from
// one image laid out as a cross, turned with the camera but never moved by it.
#include "fancy_renderer/gpu.hpp"

#include "rastel/framebuffer/framebuffer.hpp"
#include "rastel/program.hpp"
#include "rastel/texture/texture2d.hpp"
#include "rastel/vertex/attribute.hpp"
#include "rastel/vertex/buffer.hpp"
#include "vistrel/asset/record.hpp"

#include <array>
#include <string_view>

namespace rovanta_fancy_renderer::skybox {

struct Vertex {
  geom::Vec3<float> a_pos;
  geom::Vec2<float> a_vt;
};
static_assert(sizeof(Vertex) == 20);
inline auto vertex_record(rastel::vertex::Tag<Vertex>) {
  using rastel::vertex::field;
  return rastel::vertex::record<Vertex>(field("a_pos", &Vertex::a_pos), field("a_vt", &Vertex::a_vt));
}

// "/skybox.png" of the fancy set's folder.
struct Assets {
  rastel::Texture2d texture;
};
inline auto asset_record(vistrel::asset::Tag<Assets>) {
  return vistrel::asset::record<Assets>(vistrel::asset::file("/skybox.png", &Assets::texture));
}

// Five faces of two triangles each: the sides x = -1, x = +1, z = -1, z = +1,
// then the top; texture cells of a 4 x 3 cross.
std::array<Vertex, 30> sky_mesh();

extern const std::string_view sky_shader_source;

class Skybox {
 public:
  Skybox(const EngineServices& gpu, Assets assets);

  // Behind everything drawn later: no depth test, no depth writes.
  void draw(rastel::Framebuffer& framebuffer, const CameraUniforms& camera) const;

 private:
  rastel::VertexBuffer<Vertex> mesh_;
  rastel::Program program_;
  rastel::Texture2d texture_;
};

}  // namespace rovanta_fancy_renderer::skybox
