#pragma once
// A saved game log shown instead of a live match. The log is followed with a
// line streamer, at most 32 records a frame and no longer than a set time, so a
// long log never stalls the window and a log still being written by a running
// match is followed as it grows. Line 1 is the rules; line 2, the first view,
// builds the viewer; every view line from line 2 on goes to the viewer. Each
// record is checked (`C`, then the viewer's own bounds) before anything is
// built from it. Blank lines are skipped (they still count in the line
// numbers that messages give).
#include "tessaro/app/replay/record_checks.hpp"
#include "tessaro/app/viewer.hpp"
#include "tessaro/game.hpp"
#include "tessaro/game_renderer.hpp"

#include "json/json.hpp"
#include "line_streamer/line_streamer.hpp"
#include "logging/fatal.hpp"
#include "prelude/interruption.hpp"
#include "vistrel/app.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace tessaro::app::replay {

template <Game G, typename R, typename F, typename C>
  requires Viewer<R, G> && ChecksViews<R, G> && RendererFactoryFor<F, G, R> && RecordChecks<C, G> &&
           JsonReadable<typename G::Rules> && JsonReadable<typename G::RenderView>
class ReplayApp final : public vistrel::app::App {
 public:
  // A frame reads no more lines once it has read for this long, budget left
  // or not: whatever the lines hold (huge views, millions of blank lines), the
  // window gets to its next frame soon, where it sees a close or a stop signal.
  static constexpr std::chrono::milliseconds reading_time{50};
  // Another bound for the reading of a frame: a test that counts the records
  // of each frame lifts it, as a slow machine would end its frames early.
  void set_reading_time(std::chrono::steady_clock::duration limit) { reading_time_ = limit; }

  // Opens the log (fatal "Failed to open file"); nothing is read yet.
  ReplayApp(const std::string& path, F factory)
      : streamer_(path), state_(WaitingForRules{std::move(factory)}) {}
  // Over a log opened already (at start-up, so that a missing file is told at once).
  ReplayApp(line_streamer::LineStreamer streamer, F factory)
      : streamer_(std::move(streamer)), state_(WaitingForRules{std::move(factory)}) {}

  void update(double delta_time) override {
    streamer_.relax();
    const auto deadline = std::chrono::steady_clock::now() + reading_time_;
    bool read_to_end = false;
    // After a stop request the window ends at the end of this frame: nothing
    // more is read for it.
    while (!prelude::interruption::requested() && std::chrono::steady_clock::now() < deadline) {
      auto next = streamer_.next();
      // Budget used up, or no whole line for now: the next frame tries again.
      if (!next) read_to_end = true;
      if (!next || !*next) break;
      take_line(**next);
    }
    if (auto* running = std::get_if<Running>(&state_)) {
      running->viewer->log_progress(read_to_end);
      running->viewer->update(delta_time);
    }
  }

  // Before the viewer exists nothing is drawn, not even a clear.
  void draw(rastel::Framebuffer& framebuffer) override {
    if (auto* running = std::get_if<Running>(&state_)) running->viewer->draw(framebuffer);
  }

  void handle_event(const vistrel::window::events::Event& event) override {
    if (auto* running = std::get_if<Running>(&state_)) running->viewer->handle_event(event);
  }

  void close() override {
    if (auto* running = std::get_if<Running>(&state_)) running->viewer->close();
  }

  bool has_viewer() const { return std::holds_alternative<Running>(state_); }

  // Before the viewer exists: the record it waits for (1 the rules, 2 the
  // first view), so the window can say so; 0 once running.
  int waiting_for_record() const {
    if (std::holds_alternative<WaitingForRules>(state_)) return 1;
    if (std::holds_alternative<WaitingForFirstView>(state_)) return 2;
    return 0;
  }
  // The log as messages name it.
  const std::string& log_name() const { return streamer_.name(); }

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
    typename G::Rules rules;
  };

  // The file and the line number, then what went wrong.
  [[noreturn]] void fail(std::string_view message, const std::string& cause) const {
    logging::fatal(message, streamer_.name() + " line " + std::to_string(streamer_.line_number()) + ": " + cause);
  }

  void refuse_if(const std::optional<Refusal>& refusal) const {
    if (refusal) fail(refusal->message, refusal->cause);
  }

  void take_line(const std::string& line) {
    // An empty line (an editor's trailing line feed, say) holds no record.
    if (line_streamer::LineStreamer::blank(line)) return;
    if (auto* waiting = std::get_if<WaitingForRules>(&state_)) {
      auto rules = json::from_string<typename G::Rules>(line);
      if (!rules) fail("Failed to parse rules", rules.error().display());
      refuse_if(C::check_rules(*rules));
      F factory = std::move(waiting->factory);
      // emplace, not assignment: a factory may be a lambda, which cannot be assigned.
      state_.template emplace<WaitingForFirstView>(std::move(factory), std::move(*rules));
      return;
    }
    auto view = json::from_string<typename G::RenderView>(line);
    if (!view) fail("Failed to parse view", view.error().display());
    if (auto* waiting = std::get_if<WaitingForFirstView>(&state_)) {
      // Before the viewer is built from it.
      refuse_if(C::check_view(std::as_const(waiting->rules), std::as_const(*view)));
      F factory = std::move(waiting->factory);
      std::unique_ptr<R> viewer = factory(std::as_const(waiting->rules), std::as_const(*view));
      typename G::Rules rules = std::move(waiting->rules);
      state_.template emplace<Running>(std::move(viewer), std::move(rules));
    } else {
      refuse_if(C::check_view(std::as_const(std::get<Running>(state_).rules), std::as_const(*view)));
    }
    R& viewer = *std::get<Running>(state_).viewer;
    // The viewer would refuse it too, but without the file and the line.
    if (auto checked = viewer.check_view(std::as_const(*view)); !checked) fail("Invalid view", checked.error());
    viewer.add_view(std::pair<typename G::RenderView, CustomTexts>(std::move(*view), {}));
  }

  line_streamer::LineStreamer streamer_;
  std::chrono::steady_clock::duration reading_time_ = reading_time;
  std::variant<WaitingForRules, WaitingForFirstView, Running> state_;
};

}  // namespace tessaro::app::replay
