#pragma once
// The viewer's controls: a 48-pixel bar along the bottom (play/pause on the
// left; fullscreen, settings and help on the right; the timeline between) and
// the Settings or Help panel above the bar at the right edge. The viewer owns
// what they change: the UI shows the viewer's state and answers clicks and
// drags with actions for the viewer to apply.
#include "abstract_renderer/host.hpp"
#include "abstract_renderer/settings.hpp"
#include "abstract_renderer/ui/button.hpp"
#include "abstract_renderer/ui/container.hpp"
#include "abstract_renderer/ui/texts.hpp"
#include "abstract_renderer/ui/timeline.hpp"

#include <memory>
#include <optional>
#include <variant>
#include <string>
#include <vector>

namespace rovanta_abstract_renderer::ui {

enum class Panel { None = 0, Settings = 1, Help = 2 };

// What the controls show of the viewer's state.
struct UiState {
  bool paused = false;
  std::size_t renderer_index = 0;
  Panel open_panel = Panel::None;
};

// What a click or a drag asks of the viewer.
namespace action {
struct TogglePause {
  bool operator==(const TogglePause&) const = default;
};
struct ToggleFullscreen {
  bool operator==(const ToggleFullscreen&) const = default;
};
// Opens the panel, or closes it when it is the one open.
struct TogglePanel {
  Panel panel;
  bool operator==(const TogglePanel&) const = default;
};
struct NextView {
  bool operator==(const NextView&) const = default;
};
// The speed scroll bar's position, 0 to 1 (`Settings::update_view_speed`).
struct SetViewSpeed {
  double position;
  bool operator==(const SetViewSpeed&) const = default;
};
struct SetOutsideOpacity {
  double opacity;
  bool operator==(const SetOutsideOpacity&) const = default;
};
// The timeline's fraction of the stored views.
struct Seek {
  double fraction;
  bool operator==(const Seek&) const = default;
};
}  // namespace action
using Action = std::variant<action::TogglePause, action::ToggleFullscreen, action::TogglePanel, action::NextView,
                            action::SetViewSpeed, action::SetOutsideOpacity, action::Seek>;

// The actions of one event, and whether a control took it (then the viewer
// does not act on it).
struct EventReply {
  bool used = false;
  std::vector<Action> actions;
};

class UI {
 public:
  // `renderer_names` in the viewer's renderer order; needs at least one. The
  // scroll bars start from `settings`, and only they change what they show.
  UI(std::shared_ptr<Host> host, const texts::Texts& texts, std::vector<std::string> renderer_names,
     const Settings& settings, UiState state);
  // The rendering row's click refers back to the UI: it stays where it was made.
  UI(const UI&) = delete;
  UI& operator=(const UI&) = delete;

  // The viewer's state as it is now: shown from the next call on.
  void show(const UiState& state);

  // A seek while the timeline is dragged or after it was clicked.
  std::vector<Action> update(double delta_time);
  // Lays everything out for a framebuffer of `size` and draws it.
  void draw(Painter& painter, geom::Vec2<std::uint64_t> size);
  // Lays out without drawing (done by `draw` as well).
  void layout(geom::Vec2<std::uint64_t> size);
  EventReply handle_event(const Event& event);

  void set_time(double fraction) { timeline_.set_time(fraction); }
  const Timeline& timeline() const { return timeline_; }

  Panel open_panel() const { return shown_.open_panel; }
  const Container& settings_panel() const { return settings_; }
  const Container& help_panel() const { return help_; }
  Container& settings_panel() { return settings_; }
  const Button& play_pause() const { return *play_pause_; }
  // Bar widgets from the right edge: fullscreen, settings, help.
  const Button& right_button(std::size_t i) const { return *right_[i]; }
  const std::string& rendering_text() const { return *rendering_text_; }

  // The bar background's vertices (call colour opaque black) for a framebuffer
  // W x H, with or without a panel open.
  static std::vector<draw_2d::Vertex> bar_background(float width, bool panel_open);

 private:
  void refresh_rendering_text();

  std::shared_ptr<Host> host_;
  UiState shown_;
  // The play/pause button's view of `shown_.paused`.
  std::shared_ptr<bool> paused_;
  std::vector<std::string> renderer_names_;
  std::shared_ptr<std::string> rendering_text_;
  // The widgets' actions of the call under way.
  std::vector<Action> pending_;
  Button* play_pause_ = nullptr;
  std::vector<std::unique_ptr<Button>> left_;
  std::vector<std::unique_ptr<Button>> right_;
  Timeline timeline_;
  Container help_;
  Container settings_;
  float width_ = 1.0f;
};

}  // namespace rovanta_abstract_renderer::ui
