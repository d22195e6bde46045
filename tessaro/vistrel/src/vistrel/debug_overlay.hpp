#pragma once
// A diagnostic layer the frame loop draws over the application when the
// context's overlay flag is set: frame rate, last event, mouse position, keys
// held and uptime, in white text of the default font.
#include "vistrel/app.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace vistrel::context {
class Context;
}

namespace vistrel::debug_overlay {

// Frame counting: the rate is updated once the countdown of one second runs out.
struct FrameRate {
  double countdown = 1.0;
  std::uint64_t frames = 0;
  std::uint64_t fps = 0;
  double uptime = 0.0;

  void update(double delta_time);
};

class DebugOverlay final : public app::App {
 public:
  // The overlay belongs to the context and never outlives it.
  explicit DebugOverlay(context::Context& context) : context_(context) {}

  void update(double delta_time) override { rate_.update(delta_time); }
  void draw(rastel::Framebuffer& framebuffer) override;
  // Keeps a copy; the application still gets the event.
  void handle_event(const window::events::Event& event) override { last_event_ = event; }

  const FrameRate& rate() const { return rate_; }
  const std::optional<window::events::Event>& last_event() const { return last_event_; }

 private:
  context::Context& context_;
  FrameRate rate_;
  std::optional<window::events::Event> last_event_;
};

}  // namespace vistrel::debug_overlay
