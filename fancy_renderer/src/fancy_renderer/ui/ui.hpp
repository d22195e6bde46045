#pragma once
// The score board overlay of the 3D view: board, badges, scores, names and
// timer at the top, the nitro gauge while following a robot, the countdown
// digits and the goal banner. `plan` says what goes where; this draws it.
#include "fancy_renderer/gpu.hpp"
#include "fancy_renderer/ui/plan.hpp"

#include "abstract_renderer/unit_quad.hpp"

#include "geom/vec2.hpp"
#include "model/client_view.hpp"
#include "rastel/framebuffer/framebuffer.hpp"
#include "rastel/program.hpp"
#include "rastel/texture/texture2d.hpp"
#include "rastel/vertex/buffer.hpp"
#include "vistrel/asset/record.hpp"
#include "vistrel/font/font.hpp"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rovanta_fancy_renderer::ui {

// The eleven images, loaded in this order.
struct Assets {
  rastel::Texture2d board_background;
  rastel::Texture2d gauge_frame;
  rastel::Texture2d gauge_empty_line;
  rastel::Texture2d gauge_full_line;
  rastel::Texture2d green_goal_banner;
  rastel::Texture2d orange_goal_banner;
  rastel::Texture2d green_badge;
  rastel::Texture2d orange_badge;
  rastel::Texture2d digit_one;
  rastel::Texture2d digit_two;
  rastel::Texture2d digit_three;
};
inline auto asset_record(vistrel::asset::Tag<Assets>) {
  using vistrel::asset::file;
  return vistrel::asset::record<Assets>(
      file("/board_bg.png", &Assets::board_background), file("/nitro_shape.png", &Assets::gauge_frame),
      file("/nitro_line_empty.png", &Assets::gauge_empty_line), file("/nitro_line_full.png", &Assets::gauge_full_line),
      file("/goal_shape_green.png", &Assets::green_goal_banner),
      file("/goal_shape_orange.png", &Assets::orange_goal_banner), file("/score_green.png", &Assets::green_badge),
      file("/score_orange.png", &Assets::orange_badge), file("/one.png", &Assets::digit_one),
      file("/two.png", &Assets::digit_two), file("/three.png", &Assets::digit_three));
}

using Vertex = rovanta_abstract_renderer::unit_quad::Vertex<"a_pos">;

// The four faces, by role.
struct Fonts {
  std::shared_ptr<vistrel::font::Font> names;
  std::shared_ptr<vistrel::font::Font> timer;
  std::shared_ptr<vistrel::font::Font> labels;
  std::shared_ptr<vistrel::font::Font> scores;
};
// The faces built into the program; one that does not load is a broken build
// and ends the program.
Fonts embedded_fonts(const EngineServices& gpu);

extern const std::string_view overlay_shader_source;

class UI {
 public:
  UI(const EngineServices& gpu, Assets assets, Fonts fonts, const rovanta_abstract_renderer::ui::texts::Texts& texts);

  void update(double delta_time) { running_time_ += float(delta_time); }
  void draw(rastel::Framebuffer& framebuffer, const rovanta_model::client_view::Rules& rules,
            const rovanta_model::render_view::Game& view, const rovanta_abstract_renderer::CameraMode& camera_mode,
            const rovanta_abstract_renderer::PlayerNames& names);
  // Steps planned for this framebuffer's size.
  void draw(rastel::Framebuffer& framebuffer, const std::vector<Step>& steps);

  float running_time() const { return running_time_; }

 private:
  const rastel::Texture2d& texture(Image image) const;
  vistrel::font::Font& font(Face face) const;
  void draw_image(rastel::Framebuffer& framebuffer, const ImageStep& step, geom::Vec2<float> size);

  const rovanta_abstract_renderer::ui::texts::Texts* texts_;
  rastel::VertexBuffer<Vertex> quad_;
  Fonts fonts_;
  rastel::Program program_;
  Assets assets_;
  float running_time_ = 0.0f;
};

}  // namespace rovanta_fancy_renderer::ui
