#pragma once
// The replay in the window. Until the log holds its rules and its first view
// the viewer cannot be built; meanwhile the window says which record of which
// file it waits for, instead of leaving the loading screen up with no word.
#include "abstract_renderer/ui/texts.hpp"
#include "rovanta/renderer_factory.hpp"
#include "rovanta/replay_checks.hpp"
#include "tessaro/app/replay/replay_app.hpp"

#include "vistrel/app.hpp"
#include "vistrel/context.hpp"

#include <array>
#include <memory>
#include <string>

namespace rovanta::startup {

using Replay = tessaro::app::replay::ReplayApp<Game, Viewer, RendererFactory, ReplayChecks>;

// The two lines shown while `record` (1 the rules, 2 the first view) is
// awaited, in the language of `texts`; the second names the log.
std::array<std::string, 2> waiting_text(int record, const rovanta_abstract_renderer::ui::texts::Texts& texts,
                                        const std::string& log_name);

class ReplayScreen final : public vistrel::app::App {
 public:
  ReplayScreen(std::shared_ptr<vistrel::context::Context> context,
               const rovanta_abstract_renderer::ui::texts::Texts& texts, std::unique_ptr<Replay> replay)
      : context_(std::move(context)), texts_(texts), replay_(std::move(replay)) {}

  void update(double delta_time) override { replay_->update(delta_time); }
  void draw(rastel::Framebuffer& framebuffer) override;
  void handle_event(const vistrel::window::events::Event& event) override { replay_->handle_event(event); }
  void close() override { replay_->close(); }

 private:
  std::shared_ptr<vistrel::context::Context> context_;
  const rovanta_abstract_renderer::ui::texts::Texts& texts_;
  std::unique_ptr<Replay> replay_;
};

}  // namespace rovanta::startup
