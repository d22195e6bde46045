#pragma once
// A view of the match: the viewer owns one of each kind and hands the current
// one the view at the playback position every frame.
#include "abstract_renderer/camera/camera.hpp"
#include "abstract_renderer/camera/camera_mode.hpp"
#include "model/render_view.hpp"
#include "rastel/framebuffer/framebuffer.hpp"
#include "tessaro/game_renderer.hpp"
#include "vistrel/font/font.hpp"

#include <array>
#include <memory>
#include <string>

namespace rovanta_abstract_renderer {

// The two players' display names, player 0 first.
using PlayerNames = std::array<std::string, 2>;

// What the viewer hands the current renderer every frame. `custom` holds the
// players' debug texts stored with `view` (empty for countdown frames and
// replays); `camera` is already placed for this frame.
struct FrameInput {
  const rovanta_model::render_view::Game& view;
  const tessaro::CustomTexts& custom;
  const CameraMode& camera_mode;
  const PlayerNames& names;
  const camera::Camera& camera;
  double outside_wall_opacity;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Once per frame while playback runs; views drawn in game time keep the default.
  virtual void update(double /*delta_time*/) {}
  virtual void draw(rastel::Framebuffer& framebuffer, const FrameInput& frame) = 0;
  // Shown on the UI's view switch.
  virtual std::string name() const = 0;
  // The UI and the hovered-tick label are drawn with it.
  virtual std::shared_ptr<vistrel::font::Font> default_font() const = 0;
};

}  // namespace rovanta_abstract_renderer
