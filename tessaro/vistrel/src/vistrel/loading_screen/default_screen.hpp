#pragma once
// A loading screen that needs no assets: a small white square turning in the
// middle of a black frame.
#include "vistrel/app.hpp"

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

namespace vistrel::loading_screen::default_screen {

struct Vertex {
  geom::Vec2<float> a_pos;
};
inline auto vertex_record(rastel::vertex::Tag<Vertex>) {
  return rastel::vertex::record<Vertex>(rastel::vertex::field("a_pos", &Vertex::a_pos));
}

extern const std::string_view program_source;

class DefaultLoadingScreen : public app::ProgressScreen {
 public:
  // A failure to compile its program stops the program.
  explicit DefaultLoadingScreen(context::Context& context);
  DefaultLoadingScreen(const rastel::SharedContext& context, const shader_lib::ShaderLib& shaders);

  void update(double delta_time) override { time_ += delta_time; }
  void draw(rastel::Framebuffer& framebuffer) override;

  double elapsed() const { return time_; }

 private:
  double time_ = 0.0;
  rastel::Program program_;
  rastel::VertexBuffer<Vertex> vertices_;
};

}  // namespace vistrel::loading_screen::default_screen

namespace vistrel::loading_screen {
using default_screen::DefaultLoadingScreen;
}
