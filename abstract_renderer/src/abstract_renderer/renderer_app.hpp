#pragma once
// The viewer the live game and the replay wrap: it keeps every view it is
// given, moves a playback position over them, places the camera, feeds the
// keyboard player, and hands each frame to the current renderer under the UI.
#include "abstract_renderer/camera/controls.hpp"
#include "abstract_renderer/camera_save.hpp"
#include "abstract_renderer/engine_services.hpp"
#include "abstract_renderer/host.hpp"
#include "abstract_renderer/keyboard.hpp"
#include "abstract_renderer/renderer.hpp"
#include "abstract_renderer/settings.hpp"
#include "abstract_renderer/ui/assets.hpp"
#include "abstract_renderer/ui/gl_painter.hpp"
#include "abstract_renderer/ui/texts.hpp"
#include "abstract_renderer/ui/ui.hpp"
#include "abstract_renderer/view_store.hpp"
#include "model/game.hpp"
#include "tessaro/game_renderer.hpp"
#include "vistrel/app.hpp"

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rovanta_abstract_renderer {

class RendererApp final : public vistrel::app::App, public tessaro::GameRenderer<rovanta_model::Game> {
 public:
  // Everything the viewer is built from.
  struct Options {
    EngineServices engine;
    // The button images; without them (tests) `draw` does nothing.
    std::optional<ui::Assets> ui_assets;
    // The language's texts, chosen at start-up; static, never null.
    const ui::texts::Texts* texts = &ui::texts::english;
    rovanta_model::client_view::Rules rules;
    // Present when one player is the keyboard player.
    std::optional<KeyboardSlot> keyboard;
    // Replaced by the first view's names when that view carries them.
    PlayerNames names;
    // The fancy view first, the schematic view second.
    std::vector<std::unique_ptr<Renderer>> renderers;
    // Absent: the saved mode, else Auto.
    std::optional<CameraMode> camera_mode;
    bool start_paused = false;
    std::uint64_t start_tick = 0;
    bool no_countdown = false;
    // The settings name of the camera save file.
    std::string save_name = "save";
  };

  // `first_view` is read for the player names only: the caller hands it to
  // `add_view` right after.
  RendererApp(Options options, const rovanta_model::render_view::Game& first_view);
  RendererApp(const RendererApp&) = delete;
  RendererApp& operator=(const RendererApp&) = delete;

  // Every debug text of the views added from now on is stored as `keeper`
  // makes it (the view that draws the texts knows what of them it draws).
  void keep_custom_with(CustomKeeper keeper) { views_.keep_custom_with(std::move(keeper)); }

  // tessaro::GameRenderer
  // A view with a value beyond the viewer's bounds (`view_fault`) stops the
  // program with a message naming the field.
  void add_view(std::pair<rovanta_model::render_view::Game, tessaro::CustomTexts> view) override;
  // What `add_view` would stop the program for, asked first by a replay so
  // that its message can name the line of the log.
  std::expected<void, std::string> check_view(const rovanta_model::render_view::Game& view) const {
    return views_.check(view);
  }
  bool need_processing() const override;
  // A replay says, before each update, whether this frame read all its log
  // holds for now. It reads the log over many frames, so a start tick waits
  // until the log has been read that far, then starts on that tick's view
  // (the first view whose `current_tick` reaches it, its countdown skipped);
  // a log that ends before it starts on its last view. A live game never
  // says: its start tick applies at the first update, within the views it has.
  void log_progress(bool read_to_end) { log_read_to_end_ = read_to_end; }

  // vistrel::app::App
  void update(double delta_time) override;
  void draw(rastel::Framebuffer& framebuffer) override;
  void handle_event(const vistrel::window::events::Event& event) override;
  // Saves the camera and the view settings as the user last saw them: a
  // change made since the last periodic save is not lost with the window.
  void close() override;

  // State, read by tests and by the applications.
  double tick() const { return tick_; }
  const ViewStore& views() const { return views_; }
  const camera::Camera& camera() const { return camera_.camera(); }
  camera::Camera& camera() { return camera_.camera(); }
  const CameraMode& camera_mode() const { return camera_mode_; }
  bool look_at_ball() const { return look_at_ball_; }
  bool paused() const { return paused_; }
  std::size_t renderer_index() const { return renderer_index_; }
  const Settings& settings() const { return settings_; }
  ui::Panel open_panel() const { return open_panel_; }
  const PlayerNames& names() const { return names_; }
  ui::UI& ui() { return *ui_; }
  // The record the next save writes.
  CameraSave save_record() const;
  // The label shown above the timeline while the pointer is over it.
  std::string hovered_tick_label() const;

 private:
  Renderer* current_renderer() const;
  void steer_keyboard_player();
  // True while a replay's start tick holds the position, and on the frame it
  // moves the position there.
  bool start_when_read();
  void advance_playback(double delta_time);
  void apply_hot_key(vistrel::window::events::Key key);
  // Applies the UI's actions, then shows the UI the state they left.
  void apply(const std::vector<ui::Action>& actions);
  ui::UiState ui_state() const { return {paused_, renderer_index_, open_panel_}; }

  std::shared_ptr<Host> host_;
  std::unique_ptr<ui::GlPainter> painter_;
  const ui::texts::Texts* texts_;
  rovanta_model::client_view::Rules rules_;
  camera::controls::ControlledCamera camera_;
  ViewStore views_;
  double tick_;
  // The start tick a replay still waits for, and where its view is stored
  // once it has been read.
  std::optional<std::uint64_t> awaited_start_;
  std::optional<std::size_t> start_index_;
  // What a replay said this frame; never set in a live game.
  std::optional<bool> log_read_to_end_;
  std::optional<KeyboardSlot> keyboard_;
  // The robot whose action was written last frame, if any.
  std::optional<std::uint64_t> steered_;
  PlayerNames names_;
  CameraMode camera_mode_;
  bool paused_;
  std::vector<std::unique_ptr<Renderer>> renderers_;
  std::size_t renderer_index_ = 0;
  Settings settings_;
  ui::Panel open_panel_ = ui::Panel::None;
  // A seek on the timeline, for this frame's playback step.
  std::optional<double> seek_;
  std::unique_ptr<ui::UI> ui_;
  double save_timer_ = 1.0;
  bool look_at_ball_ = false;
  CameraSaveFile save_file_;
};

}  // namespace rovanta_abstract_renderer
