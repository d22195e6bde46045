#pragma once
// The replay in the window. Until the log holds its rules and its first view
// the viewer cannot be built; meanwhile the window says which record of which
// file it waits for, instead of leaving the loading screen up with no word.
#include "rovanta/renderer_factory.hpp"
#include "tessaro/app/replay/replay_app.hpp"

#include "vistrel/app.hpp"
#include "vistrel/context.hpp"

#include <array>
#include <memory>
#include <string>

namespace rovanta::startup {

using Replay = tessaro::app::replay::ReplayApp<Game, Viewer, RendererFactory>;

// The two lines shown while `record` (1 the rules, 2 the first view) is
// awaited, in the language of `locale`; the second names the log.
std::array<std::string, 2> waiting_text(int record, const std::string& locale, const std::string& log_name);

class ReplayScreen final : public vistrel::app::App {
 public:
  ReplayScreen(std::shared_ptr<vistrel::context::Context> context, std::unique_ptr<Replay> replay)
      : context_(std::move(context)), replay_(std::move(replay)) {}

  void update(double delta_time) override { replay_->update(delta_time); }
  void draw(rastel::Framebuffer& framebuffer) override;
  void handle_event(const vistrel::window::events::Event& event) override { replay_->handle_event(event); }

 private:
  std::shared_ptr<vistrel::context::Context> context_;
  std::unique_ptr<Replay> replay_;
};

}  // namespace rovanta::startup
