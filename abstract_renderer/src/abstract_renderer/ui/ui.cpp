/*
 * Builds the viewer's control bar and its two panels, and turns widget callbacks into actions.
 * Every button and scroll bar callback only appends to pending_, and update and handle_event each
 * drain it with std::exchange, so an action leaves once, with the call during which its widget
 * fired. show writes the shared paused flag and rendering text that the play/pause button and the
 * rendering row read, and draw lays out first, so positions follow each frame's size.
 */
#include "abstract_renderer/ui/ui.hpp"

#include "abstract_renderer/ui/label.hpp"
#include "abstract_renderer/ui/scrollbar.hpp"
#include "abstract_renderer/ui/setting.hpp"
#include "abstract_renderer/ui/text_button.hpp"

#include <algorithm>
#include <utility>

namespace rovanta_abstract_renderer::ui {

namespace {

constexpr float bar_height = 48.0f;
constexpr float panel_width = 300.0f;

// Title and blank row first, then one row per line of the help text; a trailing newline gives a
// last empty row, and a '\r' before '\n' is dropped, so "a\r\nb" gives rows "a" and "b".
std::vector<std::unique_ptr<Widget>> help_rows(const texts::Texts& t) {
  std::vector<std::unique_ptr<Widget>> rows;
  rows.push_back(std::make_unique<Label>(std::string(t.help_title), 0.5f));
  rows.push_back(std::make_unique<Label>("", 0.5f));
  std::string_view rest = t.help;
  for (;;) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    rows.push_back(std::make_unique<Label>(std::string(line), 0.0f));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return rows;
}

}  // namespace

UI::UI(std::shared_ptr<Host> host, const texts::Texts& t, std::vector<std::string> renderer_names,
       const Settings& settings, UiState state)
    : host_(std::move(host)),
      shown_(state),
      paused_(std::make_shared<bool>(state.paused)),
      renderer_names_(std::move(renderer_names)),
      rendering_text_(std::make_shared<std::string>()),
      help_({}),
      settings_({}) {
  // Each callback made here only records its action in pending_; the callbacks hold this, so the
  // UI must stay at its address while the widgets live.
  const auto emit = [this](Action action) { return [this, action] { pending_.push_back(action); }; };
  auto play_pause =
      std::make_unique<Button>(Image::Pause, Button::Alternate{paused_, Image::Play}, emit(action::TogglePause{}));
  play_pause_ = play_pause.get();
  left_.push_back(std::move(play_pause));

  right_.push_back(std::make_unique<Button>(Image::Fullscreen, std::nullopt, emit(action::ToggleFullscreen{})));
  right_.push_back(std::make_unique<Button>(Image::Settings, std::nullopt, emit(action::TogglePanel{Panel::Settings})));
  right_.push_back(std::make_unique<Button>(Image::Help, std::nullopt, emit(action::TogglePanel{Panel::Help})));

  help_ = Container(help_rows(t));

  refresh_rendering_text();
  std::vector<std::unique_ptr<Widget>> rows;
  rows.push_back(std::make_unique<Label>(std::string(t.settings_title), 0.5f));
  rows.push_back(std::make_unique<Label>("", 0.5f));
  rows.push_back(std::make_unique<Setting>(
      std::string(t.speed),
      std::make_unique<Scrollbar>(
          host_, settings.get_view_speed(), [this](double v) { pending_.push_back(action::SetViewSpeed{v}); }, 0.125)));
  rows.push_back(std::make_unique<Setting>(
      std::string(t.opacity),
      std::make_unique<Scrollbar>(
          host_, settings.outside_wall_opacity,
          [this](double v) { pending_.push_back(action::SetOutsideOpacity{v}); }, 0.1)));
  rows.push_back(std::make_unique<Setting>(
      std::string(t.rendering), std::make_unique<TextButton>(rendering_text_, 0.0f, emit(action::NextView{}))));
  settings_ = Container(std::move(rows));
}

void UI::show(const UiState& state) {
  shown_ = state;
  *paused_ = state.paused;
  refresh_rendering_text();
}

void UI::refresh_rendering_text() {
  // The index wraps: with three names, renderer_index 4 shows the second. With no names the text
  // is left as it was.
  if (renderer_names_.empty()) return;
  *rendering_text_ = renderer_names_[shown_.renderer_index % renderer_names_.size()];
}

std::vector<Action> UI::update(double delta_time) {
  for (auto& w : left_) w->update(delta_time);
  for (auto& w : right_) w->update(delta_time);
  if (shown_.open_panel == Panel::Settings) settings_.update(delta_time);
  if (shown_.open_panel == Panel::Help) help_.update(delta_time);
  // Actions from callbacks fired during these updates go out now, and the seek comes after them.
  std::vector<Action> actions = std::exchange(pending_, {});
  if (const auto fraction = timeline_.change()) actions.push_back(action::Seek{*fraction});
  return actions;
}

void UI::layout(geom::Vec2<std::uint64_t> size) {
  refresh_rendering_text();
  const float w = static_cast<float>(size.x);
  const float h = static_cast<float>(size.y);
  width_ = w;
  const float l = static_cast<float>(left_.size());
  const float r = static_cast<float>(right_.size());
  // Coordinates run from the bottom left; left buttons go rightwards from x = 0 in 48-pixel
  // squares.
  for (std::size_t i = 0; i < left_.size(); ++i) {
    const float x = bar_height * static_cast<float>(i);
    left_[i]->update_position({{x, 0.0f}, {x + bar_height, bar_height}});
  }
  for (std::size_t i = 0; i < right_.size(); ++i) {
    // Right buttons go leftwards from the right edge: at w = 800, button 0 spans 752 to 800 and
    // button 1 spans 704 to 752.
    const float x = w - bar_height * static_cast<float>(i);
    right_[i]->update_position({{x - bar_height, 0.0f}, {x, bar_height}});
  }
  // The timeline takes what is left between them: one left and three right buttons at w = 800 give
  // x from 48 to 656.
  timeline_.update_position(Rect::from_corners({bar_height * l, 0.0f}, {w - bar_height * r, bar_height}));
  const float y = std::min(64.0f, h);
  const Rect panel{{w - panel_width, y}, {w, y}};
  if (shown_.open_panel == Panel::Settings) settings_.update_position(panel);
  if (shown_.open_panel == Panel::Help) help_.update_position(panel);
}

std::vector<draw_2d::Vertex> UI::bar_background(float w, bool panel_open) {
  const color::Color<float> k{0.0f, 0.0f, 0.0f, 0.8f};
  const color::Color<float> z{0.0f, 0.0f, 0.0f, 0.0f};
  // With a panel open the fade stops short of it: its lower edge ends at the panel's left edge and
  // its top edge 16 pixels further left.
  const float x = panel_open ? w - panel_width : w;
  const float x2 = panel_open ? w - panel_width - 16.0f : w;
  // Four triangles: two make the 48-pixel bar at 0.8 alpha, and two fade from that alpha at y = 48
  // to transparent at y = 64.
  return {
      {{0, 0}, k},  {{w, 0}, k},   {{w, 48}, k},                   // bar
      {{0, 0}, k},  {{w, 48}, k},  {{0, 48}, k},                   // bar
      {{0, 48}, k}, {{x, 48}, k},  {{x2, 64}, z},                  // fade above the bar
      {{0, 48}, k}, {{x2, 64}, z}, {{0, 64}, z},                   // fade
  };
}

void UI::draw(Painter& painter, geom::Vec2<std::uint64_t> size) {
  // The panel is drawn under the bar's background, and the buttons and timeline over it.
  layout(size);
  if (shown_.open_panel == Panel::Settings) settings_.draw(painter);
  if (shown_.open_panel == Panel::Help) help_.draw(painter);
  const auto bar = bar_background(width_, shown_.open_panel != Panel::None);
  painter.shape(bar, {0.0f, 0.0f, 0.0f, 1.0f}, rastel::draw::DrawMode::triangles());
  for (auto& w : left_) w->draw(painter);
  for (auto& w : right_) w->draw(painter);
  timeline_.draw(painter);
}

EventReply UI::handle_event(const Event& event) {
  const auto reply = [this](bool used) { return EventReply{used, std::exchange(pending_, {})}; };
  // Bar widgets, then the timeline, then the open panel; the first to use the event ends the
  // search, and whatever its callbacks pushed is returned with it.
  for (auto& w : left_) {
    if (w->handle_event(event)) return reply(true);
  }
  for (auto& w : right_) {
    if (w->handle_event(event)) return reply(true);
  }
  if (timeline_.handle_event(event)) return reply(true);
  if (shown_.open_panel == Panel::Help) return reply(help_.handle_event(event));
  if (shown_.open_panel == Panel::Settings) return reply(settings_.handle_event(event));
  return reply(false);
}

}  // namespace rovanta_abstract_renderer::ui
