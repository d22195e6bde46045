#pragma once
// A plain view of the match for the viewer's tests and benchmark: the arena's surfaces lit by one fixed light (from
// inside, then translucent from outside), the ball and the robots as spheres in
// the team colours. It keeps the window useful without the textured or the
// schematic view.
#include "abstract_renderer/renderer.hpp"
#include "model/client_view.hpp"
#include "rastel/program.hpp"
#include "rastel/vertex/buffer.hpp"

#include <memory>
#include <string_view>

namespace vistrel::context {
class Context;
}
namespace vistrel::shader_lib {
class ShaderLib;
}

namespace rovanta_abstract_renderer {

namespace arena_preview {
struct Vertex {
  geom::Vec3<float> a_pos;
  geom::Vec3<float> a_normal;
  geom::Vec3<float> a_color;
};
inline auto vertex_record(rastel::vertex::Tag<Vertex>) {
  using rastel::vertex::field;
  return rastel::vertex::record<Vertex>(field("a_pos", &Vertex::a_pos), field("a_normal", &Vertex::a_normal),
                                        field("a_color", &Vertex::a_color));
}
extern const std::string_view program_source;

// Both halves of the arena, each triangle with its own normal (into the arena)
// and a colour per surface.
std::vector<Vertex> arena_vertices(const rovanta_model::client_view::Arena& arena);
// A unit sphere of triangles, normals outwards.
std::vector<Vertex> sphere_vertices(int rings, int segments);
}  // namespace arena_preview

class ArenaPreviewRenderer final : public Renderer {
 public:
  ArenaPreviewRenderer(const std::shared_ptr<vistrel::context::Context>& context,
                       const rovanta_model::client_view::Rules& rules);
  ArenaPreviewRenderer(const rastel::SharedContext& gl, const vistrel::shader_lib::ShaderLib& shaders,
                       std::shared_ptr<vistrel::font::Font> font, const rovanta_model::client_view::Rules& rules);

  void draw(rastel::Framebuffer& framebuffer, const FrameInput& frame) override;
  std::string name() const override { return "Preview"; }
  std::shared_ptr<vistrel::font::Font> default_font() const override { return font_; }

 private:
  std::shared_ptr<vistrel::font::Font> font_;
  rastel::Program program_;
  rastel::VertexBuffer<arena_preview::Vertex> arena_;
  rastel::VertexBuffer<arena_preview::Vertex> sphere_;
};

}  // namespace rovanta_abstract_renderer
