#pragma once
// The viewer the live game and the replay wrap: it keeps every view it is
// given, moves a playback position over them, places the camera, feeds the
// keyboard player, and hands each frame to the current renderer under the UI.
#include "abstract_renderer/camera/controls.hpp"
#include "abstract_renderer/camera_save.hpp"
#include "abstract_renderer/host.hpp"
#include "abstract_renderer/keyboard.hpp"
#include "abstract_renderer/renderer.hpp"
#include "abstract_renderer/settings.hpp"
#include "abstract_renderer/ui/assets.hpp"
#include "abstract_renderer/ui/gl_painter.hpp"
#include "abstract_renderer/ui/ui.hpp"
#include "abstract_renderer/view_store.hpp"
#include "model/game.hpp"
#include "tessaro/game_renderer.hpp"
#include "vistrel/app.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vistrel::context {
class Context;
}

namespace rovanta_abstract_renderer {

class RendererApp final : public vistrel::app::App, public tessaro::GameRenderer<rovanta_model::Game> {
 public:
  // What the viewer runs on. Without a painter (tests) `draw` does nothing.
  struct Parts {
    std::shared_ptr<Host> host;
    std::unique_ptr<ui::GlPainter> painter;
    // The settings name of the camera save file.
    std::string save_name = "save";
  };

  // `first_view` is read for the player names only: the caller hands it to
  // `add_view` right after. `camera_mode` absent: the saved mode, else Auto.
  RendererApp(std::shared_ptr<vistrel::context::Context> context, rovanta_model::client_view::Rules rules,
              const rovanta_model::render_view::Game& first_view, std::optional<KeyboardSlot> keyboard,
              PlayerNames names, std::vector<std::unique_ptr<Renderer>> renderers,
              std::optional<CameraMode> camera_mode, bool start_paused, std::uint64_t start_tick, bool no_countdown,
              ui::Assets ui_assets);
  RendererApp(Parts parts, rovanta_model::client_view::Rules rules, const rovanta_model::render_view::Game& first_view,
              std::optional<KeyboardSlot> keyboard, PlayerNames names, std::vector<std::unique_ptr<Renderer>> renderers,
              std::optional<CameraMode> camera_mode, bool start_paused, std::uint64_t start_tick, bool no_countdown);
  RendererApp(const RendererApp&) = delete;
  RendererApp& operator=(const RendererApp&) = delete;

  // The constructor's arguments, boxed for the application that wraps the viewer.
  static std::unique_ptr<RendererApp> create(std::shared_ptr<vistrel::context::Context> context,
                                             rovanta_model::client_view::Rules rules,
                                             const rovanta_model::render_view::Game& first_view,
                                             std::optional<KeyboardSlot> keyboard, PlayerNames names,
                                             std::vector<std::unique_ptr<Renderer>> renderers,
                                             std::optional<CameraMode> camera_mode, bool start_paused,
                                             std::uint64_t start_tick, bool no_countdown, ui::Assets ui_assets);

  // Every debug text of the views added from now on is stored as `keeper`
  // makes it (the view that draws the texts knows what of them it draws).
  void keep_custom_with(CustomKeeper keeper) { views_.keep_custom_with(std::move(keeper)); }

  // tessaro::GameRenderer
  // A view with a value beyond the viewer's bounds (`view_fault`) stops the
  // program with a message naming the field.
  void add_view(std::pair<rovanta_model::render_view::Game, tessaro::CustomTexts> view) override;
  bool need_processing() const override;

  // vistrel::app::App
  void update(double delta_time) override;
  void draw(rastel::Framebuffer& framebuffer) override;
  void handle_event(const vistrel::window::events::Event& event) override;

  // State, read by tests and by the applications.
  double tick() const { return tick_; }
  const ViewStore& views() const { return views_; }
  const camera::Camera& camera() const { return camera_.camera(); }
  camera::Camera& camera() { return camera_.camera(); }
  const CameraMode& camera_mode() const { return camera_mode_; }
  bool look_at_ball() const { return look_at_ball_; }
  bool paused() const { return *paused_; }
  std::size_t renderer_index() const { return *renderer_index_; }
  const Settings& settings() const { return *settings_; }
  const PlayerNames& names() const { return names_; }
  ui::UI& ui() { return *ui_; }
  // The record the next save writes.
  CameraSave save_record() const;
  // The label shown above the timeline while the pointer is over it.
  std::string hovered_tick_label() const;

 private:
  Renderer* current_renderer() const;
  void steer_keyboard_player();
  void apply_hot_key(vistrel::window::events::Key key);

  std::shared_ptr<Host> host_;
  std::unique_ptr<ui::GlPainter> painter_;
  rovanta_model::client_view::Rules rules_;
  camera::controls::ControlledCamera camera_;
  ViewStore views_;
  double tick_;
  std::optional<KeyboardSlot> keyboard_;
  // The robot whose action was written last frame, if any.
  std::optional<std::uint64_t> steered_;
  PlayerNames names_;
  CameraMode camera_mode_;
  SharedFlag paused_;
  std::vector<std::unique_ptr<Renderer>> renderers_;
  SharedIndex renderer_index_;
  SharedSettings settings_;
  std::unique_ptr<ui::UI> ui_;
  double save_timer_ = 1.0;
  bool look_at_ball_ = false;
  CameraSaveFile save_file_;
};

}  // namespace rovanta_abstract_renderer
