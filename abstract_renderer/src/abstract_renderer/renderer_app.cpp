/*
 * Runs the viewer. Views enter the view store through add_view. Each update applies UI actions,
 * moves the camera and writes the keyboard player's action, then advances the playback position
 * unless a replay's start tick still holds it. draw places the camera for the view at that
 * position, hands the frame to the current renderer and paints the UI over it. Events reach the UI
 * first, and only unused ones reach the hot keys and camera; settings are loaded once and saved
 * about once a second and on close.
 */
#include "abstract_renderer/renderer_app.hpp"

#include "abstract_renderer/camera/placement.hpp"
#include "abstract_renderer/playback.hpp"
#include "abstract_renderer/view_limits.hpp"
#include "logging/fatal.hpp"
#include "logging/log.hpp"
#include "rastel/draw/draw.hpp"

#include <algorithm>
#include <type_traits>
#include <utility>
#include <variant>

namespace rovanta_abstract_renderer {

namespace ev = vistrel::window::events;
using ev::Key;

namespace {

// Without assets there is no painter, and draw then returns at once; with them, engine.shaders is
// dereferenced, so it must be set.
std::unique_ptr<ui::GlPainter> painter(const EngineServices& engine, std::optional<ui::Assets> assets) {
  if (!assets) return nullptr;
  return std::make_unique<ui::GlPainter>(engine.gl, *engine.shaders, engine.draw_2d, std::move(*assets));
}

}  // namespace

// camera_ reads host_ and rules_ and is declared after both, so they are set first; a start tick
// of 0 awaits nothing, since playback already begins there.
RendererApp::RendererApp(Options options, const rovanta_model::render_view::Game& first_view)
    : host_(options.engine.host),
      painter_(painter(options.engine, std::move(options.ui_assets))),
      texts_(options.texts),
      rules_(std::move(options.rules)),
      camera_(host_, camera::default_camera(rules_.arena)),
      views_(options.no_countdown, rules_.TICKS_PER_SECOND),
      tick_(static_cast<double>(options.start_tick)),
      awaited_start_(options.start_tick > 0 ? std::optional<std::uint64_t>(options.start_tick) : std::nullopt),
      keyboard_(std::move(options.keyboard)),
      names_(std::move(options.names)),
      paused_(options.start_paused),
      renderers_(std::move(options.renderers)),
      save_file_(std::move(options.save_name)) {
  names_ = shown_names(std::move(names_), first_view.names);

  const std::optional<CameraSave> saved = save_file_.load();
  // The opacity and renderer are restored even when the options choose the mode; only the pose
  // below depends on the mode.
  if (saved) {
    settings_.outside_wall_opacity = saved->outside_wall_opacity;
    // An edited or foreign save may name a renderer this viewer does not have.
    if (saved->renderer < renderers_.size()) renderer_index_ = static_cast<std::size_t>(saved->renderer);
  }

  camera_mode_ = options.camera_mode ? *options.camera_mode : saved ? saved->mode : CameraMode{camera_mode::Auto{}};
  // A pose is restored only with a save and a mode other than Auto; otherwise the default camera
  // stays.
  const bool restore_pose = saved && !std::holds_alternative<camera_mode::Auto>(camera_mode_);
  if (restore_pose && !has_finite_pose(*saved)) {
    // Numbers beyond single precision: the camera could not be placed or drawn from them.
    logging::warn("The saved camera position is out of range: the default view is used");
  } else if (restore_pose) {
    camera_->position = saved->position;
    camera_->rotation = saved->rotation;
    camera_->attack_angle = saved->attack_angle;
  }

  std::vector<std::string> renderer_names;
  for (const auto& renderer : renderers_) renderer_names.push_back(renderer->name());
  // Built last, so ui_state() already carries the restored renderer index.
  ui_ = std::make_unique<ui::UI>(host_, *texts_, std::move(renderer_names), settings_, ui_state());
}

void RendererApp::add_view(std::pair<rovanta_model::render_view::Game, tessaro::CustomTexts> view) {
  const std::uint64_t current_tick = view.first.current_tick;
  if (auto added = views_.add(std::move(view.first), std::move(view.second)); !added) {
    logging::fatal("Invalid view", added.error());
  }
  // size() - 1 is the view just added. With a start of 500 and views at ticks 499 then 500, the
  // second fixes start_index_, and later views never move it.
  if (awaited_start_ && !start_index_ && current_tick >= *awaited_start_) start_index_ = views_.size() - 1;
}

// Returns true while the position must hold and on the frame it jumps; false once nothing is
// awaited, letting update advance playback.
bool RendererApp::start_when_read() {
  if (!awaited_start_) return false;
  // A live game, or a seek on the timeline while the replay waits: the
  // position is the one asked for, from now on.
  if (!log_read_to_end_ || seek_) {
    awaited_start_.reset();
    return false;
  }
  // Read far enough: jump to the stored start view.
  if (start_index_) {
    tick_ = static_cast<double>(*start_index_);
  } else if (*log_read_to_end_) {
    tick_ = static_cast<double>(views_.size() - 1);
  } else {
    // More log to read: hold the position and keep waiting.
    return true;
  }
  awaited_start_.reset();
  return true;
}

bool RendererApp::need_processing() const { return views_.need_processing(tick_); }

Renderer* RendererApp::current_renderer() const {
  if (renderers_.empty()) return nullptr;
  return renderers_[std::min(renderer_index_, renderers_.size() - 1)].get();
}

CameraSave RendererApp::save_record() const {
  return {camera_mode_, camera_->position, camera_->rotation, camera_->attack_angle, renderer_index_,
          settings_.outside_wall_opacity};
}

// Only a followed robot present in the shown view is steered. When steering stops or moves to
// another robot, the previous one gets a default Action first.
void RendererApp::steer_keyboard_player() {
  if (!keyboard_) return;
  std::optional<std::uint64_t> steered;
  if (const auto* follow = followed(camera_mode_); follow != nullptr && !views_.empty()) {
    const auto& robots = views_[views_.shown_index(tick_)].view.robots;
    if (std::any_of(robots.begin(), robots.end(), [&](const auto& r) { return r.id == follow->robot_id; })) {
      steered = follow->robot_id;
    }
  }
  // Nothing steered now or last frame: the action map is not borrowed at all.
  if (!steered && !steered_) return;
  auto actions = keyboard_->second.borrow_mut();
  // A robot no longer steered would keep running with its last command.
  if (steered_ && steered_ != steered) (*actions)[*steered_] = rovanta_model::Action{};
  steered_ = steered;
  // Rewritten every frame from the held keys, so the command tracks the camera's current yaw.
  if (steered) (*actions)[*steered] = keyboard_action(*host_, camera_.camera(), keyboard_->first);
}

// UI actions and camera moves come first, so the keyboard action and playback step see this
// frame's state.
void RendererApp::update(double delta_time) {
  apply(ui_->update(delta_time));
  camera_.update(delta_time);
  steer_keyboard_player();

  // A replay's start tick holds the position until its view is read; the
  // frame that starts there shows that view, unmoved.
  if (!start_when_read()) advance_playback(delta_time);

  if (!paused_) {
    if (Renderer* renderer = current_renderer()) renderer->update(delta_time);
  }

  // The timer resets to 1.0 instead of carrying the overshoot, so with 1/60 s frames a save falls
  // on about every 61st frame.
  save_timer_ -= delta_time;
  if (save_timer_ < 0) {
    save_timer_ = 1.0;
    save_file_.save(save_record());
  }
}

void RendererApp::close() { save_file_.save(save_record()); }

void RendererApp::advance_playback(double delta_time) {
  PlaybackStep step;
  step.view_count = views_.size();
  step.paused = paused_;
  // Right wins when both arrows are held.
  step.direction = host_->is_key_pressed(Key::Right) ? 1 : host_->is_key_pressed(Key::Left) ? -1 : 0;
  step.view_speed = settings_.view_speed;
  step.ticks_per_second = static_cast<double>(rules_.TICKS_PER_SECOND);
  step.delta_time = delta_time;
  // The seek is consumed: a timeline click moves the position once, then playback continues from
  // there.
  step.timeline = std::exchange(seek_, std::nullopt);
  tick_ = advance_tick(tick_, step);
}

std::string RendererApp::hovered_tick_label() const {
  const std::uint64_t current = views_.empty() ? 0 : views_[views_.shown_index(tick_)].view.current_tick;
  return std::string(texts_->current_tick) + ": " + std::to_string(current);
}

void RendererApp::draw(rastel::Framebuffer& framebuffer) {
  if (!painter_) return;
  Renderer* renderer = current_renderer();
  const std::shared_ptr<vistrel::font::Font> font = renderer ? renderer->default_font() : nullptr;
  const auto size = framebuffer.get_size();
  // A minimised window may report no area: keep the last aspect, draw nothing.
  const bool has_area = size.x > 0 && size.y > 0;
  if (has_area) camera_->aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
  // Cleared even when nothing else is drawn, so an empty or minimised frame shows black.
  rastel::draw::clear(framebuffer, color::Color<float>{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f);
  if (views_.empty() || !has_area) return;

  const StoredView& shown = views_[views_.shown_index(tick_)];
  camera::place(camera_.camera(), camera_mode_, shown.view, rules_.arena, look_at_ball_);
  if (renderer) {
    renderer->draw(framebuffer, {shown.view, shown.custom, camera_mode_, names_, camera_.camera(),
                                 settings_.outside_wall_opacity});
  }
  // For example, tick 50 with 101 views gives 50 / (101 - 1) = 0.5.
  ui_->set_time(timeline_fraction(tick_, views_.size()));
  // The UI is painted after the renderer, over it, with the renderer's font, which is null when
  // there is no renderer.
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
      // The followed id is the key's offset from Num0 in the Key enum.
      camera_mode_ = camera_mode::Follow{static_cast<std::uint64_t>(key) - static_cast<std::uint64_t>(Key::Num0)};
      break;
    case Key::B: look_at_ball_ = !look_at_ball_; break;
    case Key::F: host_->toggle_fullscreen(); break;
    case Key::P: paused_ = !paused_; break;
    case Key::R: camera_mode_ = camera_mode::Auto{}; break;
    case Key::V:
      if (!renderers_.empty()) renderer_index_ = (renderer_index_ + 1) % renderers_.size();
      break;
    case Key::Left:
      // Single-tick steps apply only while paused. Left stops at 0; Right is capped to the view
      // count by advance_tick on the next update.
      if (paused_) tick_ = std::max(tick_ - 1.0, 0.0);
      break;
    case Key::Right:
      if (paused_) tick_ += 1.0;
      break;
    default: break;
  }
}

void RendererApp::apply(const std::vector<ui::Action>& actions) {
  namespace action = ui::action;
  for (const ui::Action& a : actions) {
    std::visit(
        [this](const auto& act) {
          using A = std::decay_t<decltype(act)>;
          if constexpr (std::is_same_v<A, action::TogglePause>) {
            paused_ = !paused_;
          } else if constexpr (std::is_same_v<A, action::ToggleFullscreen>) {
            host_->toggle_fullscreen();
          } else if constexpr (std::is_same_v<A, action::TogglePanel>) {
            // Pressing the open panel's button closes it; any other button opens its own panel.
            open_panel_ = open_panel_ == act.panel ? ui::Panel::None : act.panel;
          } else if constexpr (std::is_same_v<A, action::NextView>) {
            if (!renderers_.empty()) renderer_index_ = (renderer_index_ + 1) % renderers_.size();
          } else if constexpr (std::is_same_v<A, action::SetViewSpeed>) {
            settings_.update_view_speed(act.position);
          } else if constexpr (std::is_same_v<A, action::SetOutsideOpacity>) {
            settings_.outside_wall_opacity = act.opacity;
          } else {
            // Every remaining action carries a timeline fraction, which waits in seek_ for the
            // next playback step.
            seek_ = act.fraction;
          }
        },
        a);
  }
  ui_->show(ui_state());
}

// The UI's actions apply even when it used the event. Only unused events reach the hot keys and
// the camera.
void RendererApp::handle_event(const ev::Event& event) {
  const ui::EventReply reply = ui_->handle_event(event);
  apply(reply.actions);
  if (reply.used) return;
  if (const auto* down = std::get_if<ev::KeyDown>(&event)) apply_hot_key(down->key);
  // Shown again because a hot key may have changed the pause state or renderer index.
  ui_->show(ui_state());
  camera_.handle_event(event);
}

}  // namespace rovanta_abstract_renderer
