#include "abstract_renderer/ui/ui.hpp"

#include "abstract_renderer/ui/label.hpp"
#include "abstract_renderer/ui/scrollbar.hpp"
#include "abstract_renderer/ui/setting.hpp"
#include "abstract_renderer/ui/text_button.hpp"
#include "abstract_renderer/ui/texts.hpp"

#include <algorithm>

namespace rovanta_abstract_renderer::ui {

namespace {

constexpr float bar_height = 48.0f;
constexpr float panel_width = 300.0f;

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

UI::UI(std::shared_ptr<Host> host, SharedFlag paused, SharedIndex renderer_index,
       std::vector<std::string> renderer_names, SharedSettings settings)
    : host_(std::move(host)),
      renderer_index_(std::move(renderer_index)),
      renderer_names_(std::move(renderer_names)),
      rendering_text_(std::make_shared<std::string>()),
      open_panel_(std::make_shared<int>(0)),
      help_({}),
      settings_({}) {
  auto play_pause = std::make_unique<Button>(Image::Pause, Button::Alternate{paused, Image::Play},
                                             [paused] { *paused = !*paused; });
  play_pause_ = play_pause.get();
  left_.push_back(std::move(play_pause));

  right_.push_back(std::make_unique<Button>(Image::Fullscreen, std::nullopt, [host = host_] { host->toggle_fullscreen(); }));
  right_.push_back(std::make_unique<Button>(Image::Settings, std::nullopt,
                                            [open = open_panel_] { *open = *open == 1 ? 0 : 1; }));
  right_.push_back(
      std::make_unique<Button>(Image::Help, std::nullopt, [open = open_panel_] { *open = *open == 2 ? 0 : 2; }));

  const texts::Texts& t = texts::for_locale(host_->locale());
  help_ = Container(help_rows(t));

  refresh_rendering_text();
  std::vector<std::unique_ptr<Widget>> rows;
  rows.push_back(std::make_unique<Label>(std::string(t.settings_title), 0.5f));
  rows.push_back(std::make_unique<Label>("", 0.5f));
  rows.push_back(std::make_unique<Setting>(
      std::string(t.speed), std::make_unique<Scrollbar>(
                                host_, settings->get_view_speed(),
                                [settings](double v) { settings->update_view_speed(v); }, 0.125)));
  rows.push_back(std::make_unique<Setting>(
      std::string(t.opacity),
      std::make_unique<Scrollbar>(
          host_, settings->outside_wall_opacity, [settings](double v) { settings->outside_wall_opacity = v; }, 0.1)));
  rows.push_back(std::make_unique<Setting>(
      std::string(t.rendering),
      std::make_unique<TextButton>(rendering_text_, 0.0f, [this] {
        if (renderer_names_.empty()) return;
        *renderer_index_ = (*renderer_index_ + 1) % renderer_names_.size();
        refresh_rendering_text();
      })));
  settings_ = Container(std::move(rows));
}

void UI::refresh_rendering_text() {
  if (renderer_names_.empty()) return;
  *rendering_text_ = renderer_names_[*renderer_index_ % renderer_names_.size()];
}

void UI::update(double delta_time) {
  for (auto& w : left_) w->update(delta_time);
  for (auto& w : right_) w->update(delta_time);
  if (*open_panel_ == 1) settings_.update(delta_time);
  if (*open_panel_ == 2) help_.update(delta_time);
}

void UI::layout(geom::Vec2<std::uint64_t> size) {
  refresh_rendering_text();
  const float w = static_cast<float>(size.x);
  const float h = static_cast<float>(size.y);
  width_ = w;
  const float l = static_cast<float>(left_.size());
  const float r = static_cast<float>(right_.size());
  for (std::size_t i = 0; i < left_.size(); ++i) {
    const float x = bar_height * static_cast<float>(i);
    left_[i]->update_position({{x, 0.0f}, {x + bar_height, bar_height}});
  }
  for (std::size_t i = 0; i < right_.size(); ++i) {
    const float x = w - bar_height * static_cast<float>(i);
    right_[i]->update_position({{x - bar_height, 0.0f}, {x, bar_height}});
  }
  timeline_.update_position(Rect::from_corners({bar_height * l, 0.0f}, {w - bar_height * r, bar_height}));
  const float y = std::min(64.0f, h);
  const Rect panel{{w - panel_width, y}, {w, y}};
  if (*open_panel_ == 1) settings_.update_position(panel);
  if (*open_panel_ == 2) help_.update_position(panel);
}

std::vector<draw_2d::Vertex> UI::bar_background(float w, bool panel_open) {
  const color::Color<float> k{0.0f, 0.0f, 0.0f, 0.8f};
  const color::Color<float> z{0.0f, 0.0f, 0.0f, 0.0f};
  const float x = panel_open ? w - panel_width : w;
  const float x2 = panel_open ? w - panel_width - 16.0f : w;
  return {
      {{0, 0}, k},  {{w, 0}, k},   {{w, 48}, k},                   // bar
      {{0, 0}, k},  {{w, 48}, k},  {{0, 48}, k},                   // bar
      {{0, 48}, k}, {{x, 48}, k},  {{x2, 64}, z},                  // fade above the bar
      {{0, 48}, k}, {{x2, 64}, z}, {{0, 64}, z},                   // fade
  };
}

void UI::draw(Painter& painter, geom::Vec2<std::uint64_t> size) {
  layout(size);
  if (*open_panel_ == 1) settings_.draw(painter);
  if (*open_panel_ == 2) help_.draw(painter);
  const auto bar = bar_background(width_, *open_panel_ == 1 || *open_panel_ == 2);
  painter.shape(bar, {0.0f, 0.0f, 0.0f, 1.0f}, rastel::draw::DrawMode::triangles());
  for (auto& w : left_) w->draw(painter);
  for (auto& w : right_) w->draw(painter);
  timeline_.draw(painter);
}

bool UI::handle_event(const Event& event) {
  for (auto& w : left_) {
    if (w->handle_event(event)) return true;
  }
  for (auto& w : right_) {
    if (w->handle_event(event)) return true;
  }
  if (timeline_.handle_event(event)) return true;
  if (*open_panel_ == 2) return help_.handle_event(event);
  if (*open_panel_ == 1) return settings_.handle_event(event);
  return false;
}

}  // namespace rovanta_abstract_renderer::ui
