#pragma once
// What the window shows while the viewer's assets load: the background
// covering the window, the logo, a spinning ball, "Loading..." and a progress
// bar.
#include "fancy_renderer/gpu.hpp"

#include "abstract_renderer/ui/texts.hpp"
#include "abstract_renderer/unit_quad.hpp"

#include "rastel/framebuffer/framebuffer.hpp"
#include "rastel/program.hpp"
#include "rastel/texture/texture2d.hpp"
#include "rastel/vertex/buffer.hpp"
#include "vistrel/app.hpp"
#include "vistrel/asset/record.hpp"
#include "vistrel/font/font.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vistrel::context {
class Context;
}

namespace rovanta_fancy_renderer::loading_screen {

// The screen's own three images, loaded before it is built.
struct Assets {
  rastel::Texture2d logo;
  rastel::Texture2d ball;
  rastel::Texture2d background;
};
inline auto asset_record(vistrel::asset::Tag<Assets>) {
  using vistrel::asset::file;
  return vistrel::asset::record<Assets>(file("/assets/loading_screen/logo.png", &Assets::logo),
                                        file("/assets/loading_screen/ball.png", &Assets::ball),
                                        file("/assets/loading_screen/background.png", &Assets::background));
}

using Vertex = rovanta_abstract_renderer::unit_quad::Vertex<"a_pos">;

extern const std::string_view image_shader_source;
extern const std::string_view bar_shader_source;

class LoadingScreen final : public vistrel::app::ProgressScreen {
 public:
  // Writes its text with the services' font.
  LoadingScreen(const EngineServices& gpu, Assets assets, const rovanta_abstract_renderer::ui::texts::Texts& texts);

  void update(double delta_time) override { time_ += delta_time; }
  void update_progress(double progress) override { progress_ = progress; }
  void draw(rastel::Framebuffer& framebuffer) override;

  double progress() const { return progress_; }
  double time() const { return time_; }

 private:
  std::shared_ptr<vistrel::context::Context> engine_;  // kept alive while the screen shows
  Assets assets_;
  rastel::Program image_program_;
  rastel::Program bar_program_;
  rastel::VertexBuffer<Vertex> square_;
  std::shared_ptr<vistrel::font::Font> font_;
  std::string text_;
  double progress_ = 0.0;
  double time_ = 0.0;
};

}  // namespace rovanta_fancy_renderer::loading_screen
