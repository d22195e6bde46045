#include "abstract_renderer/renderer_app.hpp"

#include "abstract_renderer/camera/placement.hpp"
#include "abstract_renderer/playback.hpp"
#include "abstract_renderer/ui/texts.hpp"
#include "abstract_renderer/view_limits.hpp"
#include "logging/fatal.hpp"
#include "rastel/draw/draw.hpp"
#include "vistrel/context.hpp"

#include <algorithm>

namespace rovanta_abstract_renderer {

namespace ev = vistrel::window::events;
using ev::Key;

namespace {

RendererApp::Parts engine_parts(const std::shared_ptr<vistrel::context::Context>& context, ui::Assets ui_assets) {
  auto draw_2d = std::make_shared<draw_2d::Context>(context);
  return {std::make_shared<EngineHost>(context),
          std::make_unique<ui::GlPainter>(context->rastel_context(), context->shader_lib(), std::move(draw_2d),
                                          std::move(ui_assets)),
          "save"};
}

}  // namespace

RendererApp::RendererApp(std::shared_ptr<vistrel::context::Context> context, rovanta_model::client_view::Rules rules,
                         const rovanta_model::render_view::Game& first_view, std::optional<KeyboardSlot> keyboard,
                         PlayerNames names, std::vector<std::unique_ptr<Renderer>> renderers,
                         std::optional<CameraMode> camera_mode, bool start_paused, std::uint64_t start_tick,
                         bool no_countdown, ui::Assets ui_assets)
    : RendererApp(engine_parts(context, std::move(ui_assets)), std::move(rules), first_view, std::move(keyboard),
                  std::move(names), std::move(renderers), std::move(camera_mode), start_paused, start_tick,
                  no_countdown) {}

RendererApp::RendererApp(Parts parts, rovanta_model::client_view::Rules rules,
                         const rovanta_model::render_view::Game& first_view, std::optional<KeyboardSlot> keyboard,
                         PlayerNames names, std::vector<std::unique_ptr<Renderer>> renderers,
                         std::optional<CameraMode> camera_mode, bool start_paused, std::uint64_t start_tick,
                         bool no_countdown)
    : host_(std::move(parts.host)),
      painter_(std::move(parts.painter)),
      rules_(std::move(rules)),
      camera_(host_, camera::default_camera(rules_.arena)),
      views_(no_countdown, rules_.TICKS_PER_SECOND),
      tick_(static_cast<double>(start_tick)),
      keyboard_(std::move(keyboard)),
      names_(std::move(names)),
      paused_(std::make_shared<bool>(start_paused)),
      renderers_(std::move(renderers)),
      settings_(std::make_shared<Settings>()),
      save_file_(std::move(parts.save_name)) {
  names_ = shown_names(std::move(names_), first_view.names);

  const std::optional<CameraSave> saved = save_file_.load();
  std::size_t index = 0;
  if (saved) {
    settings_->outside_wall_opacity = saved->outside_wall_opacity;
    // An edited or foreign save may name a renderer this viewer does not have.
    if (saved->renderer < renderers_.size()) index = static_cast<std::size_t>(saved->renderer);
  }
  renderer_index_ = std::make_shared<std::size_t>(index);

  camera_mode_ = camera_mode ? *camera_mode : saved ? saved->mode : CameraMode{camera_mode::Auto{}};
  if (saved && !std::holds_alternative<camera_mode::Auto>(camera_mode_)) {
    camera_->position = saved->position;
    camera_->rotation = saved->rotation;
    camera_->attack_angle = saved->attack_angle;
  }

  std::vector<std::string> renderer_names;
  for (const auto& renderer : renderers_) renderer_names.push_back(renderer->name());
  ui_ = std::make_unique<ui::UI>(host_, paused_, renderer_index_, std::move(renderer_names), settings_);
}

std::unique_ptr<RendererApp> RendererApp::create(std::shared_ptr<vistrel::context::Context> context,
                                                 rovanta_model::client_view::Rules rules,
                                                 const rovanta_model::render_view::Game& first_view,
                                                 std::optional<KeyboardSlot> keyboard, PlayerNames names,
                                                 std::vector<std::unique_ptr<Renderer>> renderers,
                                                 std::optional<CameraMode> camera_mode, bool start_paused,
                                                 std::uint64_t start_tick, bool no_countdown, ui::Assets ui_assets) {
  return std::make_unique<RendererApp>(std::move(context), std::move(rules), first_view, std::move(keyboard),
                                       std::move(names), std::move(renderers), std::move(camera_mode), start_paused,
                                       start_tick, no_countdown, std::move(ui_assets));
}

void RendererApp::add_view(std::pair<rovanta_model::render_view::Game, tessaro::CustomTexts> view) {
  if (auto added = views_.add(std::move(view.first), std::move(view.second)); !added) {
    logging::fatal("Invalid view", added.error());
  }
}

bool RendererApp::need_processing() const { return views_.need_processing(tick_); }

Renderer* RendererApp::current_renderer() const {
  if (renderers_.empty()) return nullptr;
  return renderers_[std::min(*renderer_index_, renderers_.size() - 1)].get();
}

CameraSave RendererApp::save_record() const {
  return {camera_mode_, camera_->position, camera_->rotation, camera_->attack_angle, *renderer_index_,
          settings_->outside_wall_opacity};
}

void RendererApp::steer_keyboard_player() {
  if (!keyboard_) return;
  std::optional<std::uint64_t> steered;
  if (const auto* follow = followed(camera_mode_); follow != nullptr && !views_.empty()) {
    const auto& robots = views_[views_.shown_index(tick_)].view.robots;
    if (std::any_of(robots.begin(), robots.end(), [&](const auto& r) { return r.id == follow->robot_id; })) {
      steered = follow->robot_id;
    }
  }
  if (!steered && !steered_) return;
  auto actions = keyboard_->second.borrow_mut();
  // A robot no longer steered would keep running with its last command.
  if (steered_ && steered_ != steered) (*actions)[*steered_] = rovanta_model::Action{};
  steered_ = steered;
  if (steered) (*actions)[*steered] = keyboard_action(*host_, camera_.camera(), keyboard_->first);
}

void RendererApp::update(double delta_time) {
  ui_->update(delta_time);
  camera_.update(delta_time);
  steer_keyboard_player();

  PlaybackStep step;
  step.view_count = views_.size();
  step.paused = *paused_;
  step.direction = host_->is_key_pressed(Key::Right) ? 1 : host_->is_key_pressed(Key::Left) ? -1 : 0;
  step.view_speed = settings_->view_speed;
  step.ticks_per_second = static_cast<double>(rules_.TICKS_PER_SECOND);
  step.delta_time = delta_time;
  step.timeline = ui_->timeline_change();
  tick_ = advance_tick(tick_, step);

  if (!*paused_) {
    if (Renderer* renderer = current_renderer()) renderer->update(delta_time);
  }

  save_timer_ -= delta_time;
  if (save_timer_ < 0) {
    save_timer_ = 1.0;
    save_file_.save(save_record());
  }
}

std::string RendererApp::hovered_tick_label() const {
  const auto& t = ui::texts::for_locale(host_->locale());
  const std::uint64_t current = views_.empty() ? 0 : views_[views_.shown_index(tick_)].view.current_tick;
  return std::string(t.current_tick) + ": " + std::to_string(current);
}

void RendererApp::draw(rastel::Framebuffer& framebuffer) {
  if (!painter_) return;
  Renderer* renderer = current_renderer();
  const std::shared_ptr<vistrel::font::Font> font = renderer ? renderer->default_font() : nullptr;
  const auto size = framebuffer.get_size();
  // A minimised window may report no area: keep the last aspect, draw nothing.
  const bool has_area = size.x > 0 && size.y > 0;
  if (has_area) camera_->aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
  rastel::draw::clear(framebuffer, color::Color<float>{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f);
  if (views_.empty() || !has_area) return;

  const StoredView& shown = views_[views_.shown_index(tick_)];
  camera::place(camera_.camera(), camera_mode_, shown.view, rules_.arena, look_at_ball_);
  if (renderer) {
    renderer->draw(framebuffer, {shown.view, shown.custom, camera_mode_, names_, camera_.camera(),
                                 settings_->outside_wall_opacity});
  }
  ui_->set_time(timeline_fraction(tick_, views_.size()));
  painter_->begin(framebuffer, font.get());
  ui_->draw(*painter_, size);
  if (ui_->timeline().hovered()) {
    painter_->text(hovered_tick_label(), {ui_->timeline().tick_pos(), 48.0f}, 0.5f, 16.0f, ui::highlight);
  }
}

void RendererApp::apply_hot_key(Key key) {
  switch (key) {
    case Key::Num0: camera_mode_ = camera_mode::Free{}; break;
    case Key::Num1: case Key::Num2: case Key::Num3: case Key::Num4:
    case Key::Num5: case Key::Num6: case Key::Num7: case Key::Num8:
      camera_mode_ = camera_mode::Follow{static_cast<std::uint64_t>(key) - static_cast<std::uint64_t>(Key::Num0)};
      break;
    case Key::B: look_at_ball_ = !look_at_ball_; break;
    case Key::F: host_->toggle_fullscreen(); break;
    case Key::P: *paused_ = !*paused_; break;
    case Key::R: camera_mode_ = camera_mode::Auto{}; break;
    case Key::V:
      if (!renderers_.empty()) *renderer_index_ = (*renderer_index_ + 1) % renderers_.size();
      break;
    case Key::Left:
      if (*paused_) tick_ = std::max(tick_ - 1.0, 0.0);
      break;
    case Key::Right:
      if (*paused_) tick_ += 1.0;
      break;
    default: break;
  }
}

void RendererApp::handle_event(const ev::Event& event) {
  if (ui_->handle_event(event)) return;
  if (const auto* down = std::get_if<ev::KeyDown>(&event)) apply_hot_key(down->key);
  camera_.handle_event(event);
}

}  // namespace rovanta_abstract_renderer
