#pragma once
// A viewer for the application tests: it keeps the views it is given and moves
// a playback position over them at a scripted speed, like the real viewer
// does, without a window. What it saw is kept in a `Screen` the test holds.
#include "fake_game.hpp"
#include "tessaro/app/replay/record_checks.hpp"
#include "tessaro/game_renderer.hpp"

#include "rastel/framebuffer/framebuffer.hpp"
#include "vistrel/window/events.hpp"

#include <algorithm>
#include <cstdint>
#include <expected>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fake {

struct Screen {
  int built = 0;
  Rules rules;
  std::vector<RenderView> views;
  std::vector<tessaro::CustomTexts> customs;
  std::vector<std::size_t> views_per_frame;  // views added during each update, for the replay
  // Views the playback position advances per frame; infinity plays as fast as views come.
  double speed = std::numeric_limits<double>::infinity();
  double position = 0.0;
  std::uint64_t frames_needing = 0;  // need_processing answers that were true
  std::vector<bool> read_to_end;     // what a replay said before each update
};

class ScriptedViewer {
 public:
  explicit ScriptedViewer(std::shared_ptr<Screen> screen) : screen_(std::move(screen)) {}

  void update(double) {
    const double stored = static_cast<double>(screen_->views.size());
    screen_->position = std::min(screen_->position + screen_->speed, stored);
  }
  void draw(rastel::Framebuffer&) {}
  void handle_event(const vistrel::window::events::Event&) {}
  void close() {}

  // A negative total is beyond this viewer's bounds.
  std::expected<void, std::string> check_view(const RenderView& view) const {
    if (view.total < 0) return std::unexpected("`total` (" + std::to_string(view.total) + ") is below 0");
    return {};
  }
  void add_view(std::pair<RenderView, tessaro::CustomTexts> view) {
    screen_->views.push_back(std::move(view.first));
    screen_->customs.push_back(std::move(view.second));
  }
  void log_progress(bool read_to_end) { screen_->read_to_end.push_back(read_to_end); }
  bool need_processing() const {
    const bool needed = screen_->position >= static_cast<double>(screen_->views.size());
    if (needed) ++screen_->frames_needing;
    return needed;
  }

 private:
  std::shared_ptr<Screen> screen_;
};

// The game's checks of a replayed log: a negative seed, and a view whose total
// is above the rules' last tick, are refused.
struct RecordChecks {
  static std::optional<tessaro::app::replay::Refusal> check_rules(const Rules& rules) {
    if (rules.seed < 0) return tessaro::app::replay::Refusal{"Invalid seed", std::to_string(rules.seed)};
    return std::nullopt;
  }
  static std::optional<tessaro::app::replay::Refusal> check_view(const Rules& rules, const RenderView& view) {
    if (view.total <= rules.max_tick_count) return std::nullopt;
    return tessaro::app::replay::Refusal{"Invalid view", "total " + std::to_string(view.total) + " is above " +
                                                             std::to_string(rules.max_tick_count)};
  }
};

// The renderer factory: builds the viewer once over the test's screen.
inline auto viewer_factory(std::shared_ptr<Screen> screen) {
  return [screen](const Rules& rules, const RenderView&) {
    ++screen->built;
    screen->rules = rules;
    return std::make_unique<ScriptedViewer>(screen);
  };
}

}  // namespace fake
