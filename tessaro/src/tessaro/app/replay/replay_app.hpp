#pragma once
// A saved game log shown instead of a live match. The log is followed with a
// line streamer, at most 32 lines a frame, so a long log never stalls the
// window and a log still being written by a running match is followed as it
// grows. Line 1 is the rules; line 2, the first view, builds the viewer; every
// view line from line 2 on goes to the viewer.
#include "tessaro/app/viewer.hpp"
#include "tessaro/game.hpp"
#include "tessaro/game_renderer.hpp"

#include "json/json.hpp"
#include "line_streamer/line_streamer.hpp"
#include "logging/fatal.hpp"
#include "vistrel/app.hpp"

#include <memory>
#include <string>
#include <utility>
#include <variant>

namespace tessaro::app::replay {

template <Game G, typename R, typename F>
  requires Viewer<R, G> && RendererFactoryFor<F, G, R> && JsonReadable<typename G::Rules> &&
           JsonReadable<typename G::RenderView>
class ReplayApp final : public vistrel::app::App {
 public:
  // Opens the log (fatal "Failed to open file"); nothing is read yet.
  ReplayApp(const std::string& path, F factory)
      : streamer_(path), state_(WaitingForRules{std::move(factory)}) {}

  void update(double delta_time) override {
    streamer_.relax();
    for (;;) {
      auto next = streamer_.next();
      // Budget used up, or no whole line for now: the next frame tries again.
      if (!next || !*next) break;
      take_line(**next);
    }
    if (auto* running = std::get_if<Running>(&state_)) running->viewer->update(delta_time);
  }

  // Before the viewer exists nothing is drawn, not even a clear.
  void draw(rastel::Framebuffer& framebuffer) override {
    if (auto* running = std::get_if<Running>(&state_)) running->viewer->draw(framebuffer);
  }

  void handle_event(const vistrel::window::events::Event& event) override {
    if (auto* running = std::get_if<Running>(&state_)) running->viewer->handle_event(event);
  }

  bool has_viewer() const { return std::holds_alternative<Running>(state_); }

 private:
  struct WaitingForRules {
    F factory;
  };
  struct WaitingForFirstView {
    F factory;
    typename G::Rules rules;
  };
  struct Running {
    std::unique_ptr<R> viewer;
  };

  void take_line(const std::string& line) {
    if (auto* waiting = std::get_if<WaitingForRules>(&state_)) {
      auto rules = json::from_string<typename G::Rules>(line);
      if (!rules) logging::fatal("Failed to parse rules", rules.error().display());
      F factory = std::move(waiting->factory);
      // emplace, not assignment: a factory may be a lambda, which cannot be assigned.
      state_.template emplace<WaitingForFirstView>(std::move(factory), std::move(*rules));
      return;
    }
    auto view = json::from_string<typename G::RenderView>(line);
    if (!view) logging::fatal("Failed to parse view", view.error().display());
    if (auto* waiting = std::get_if<WaitingForFirstView>(&state_)) {
      F factory = std::move(waiting->factory);
      std::unique_ptr<R> viewer = factory(std::as_const(waiting->rules), std::as_const(*view));
      state_.template emplace<Running>(std::move(viewer));
    }
    std::get<Running>(state_).viewer->add_view(std::pair<typename G::RenderView, CustomTexts>(std::move(*view), {}));
  }

  line_streamer::LineStreamer streamer_;
  std::variant<WaitingForRules, WaitingForFirstView, Running> state_;
};

}  // namespace tessaro::app::replay
