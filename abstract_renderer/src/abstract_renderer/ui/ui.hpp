#pragma once
// The viewer's controls: a 48-pixel bar along the bottom (play/pause on the
// left; fullscreen, settings and help on the right; the timeline between) and
// the Settings or Help panel above the bar at the right edge.
#include "abstract_renderer/host.hpp"
#include "abstract_renderer/settings.hpp"
#include "abstract_renderer/ui/button.hpp"
#include "abstract_renderer/ui/container.hpp"
#include "abstract_renderer/ui/timeline.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rovanta_abstract_renderer::ui {

enum class Panel { None = 0, Settings = 1, Help = 2 };

class UI {
 public:
  // `renderer_names` in the viewer's renderer order; needs at least one.
  UI(std::shared_ptr<Host> host, SharedFlag paused, SharedIndex renderer_index, std::vector<std::string> renderer_names,
     SharedSettings settings);
  // The rendering row's click refers back to the UI: it stays where it was made.
  UI(const UI&) = delete;
  UI& operator=(const UI&) = delete;

  void update(double delta_time);
  // Lays everything out for a framebuffer of `size` and draws it.
  void draw(Painter& painter, geom::Vec2<std::uint64_t> size);
  // Lays out without drawing (done by `draw` as well).
  void layout(geom::Vec2<std::uint64_t> size);
  bool handle_event(const Event& event);

  void set_time(double fraction) { timeline_.set_time(fraction); }
  std::optional<double> timeline_change() { return timeline_.change(); }
  const Timeline& timeline() const { return timeline_; }

  Panel open_panel() const { return static_cast<Panel>(*open_panel_); }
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
  SharedIndex renderer_index_;
  std::vector<std::string> renderer_names_;
  std::shared_ptr<std::string> rendering_text_;
  std::shared_ptr<int> open_panel_;
  Button* play_pause_ = nullptr;
  std::vector<std::unique_ptr<Button>> left_;
  std::vector<std::unique_ptr<Button>> right_;
  Timeline timeline_;
  Container help_;
  Container settings_;
  float width_ = 1.0f;
};

}  // namespace rovanta_abstract_renderer::ui
