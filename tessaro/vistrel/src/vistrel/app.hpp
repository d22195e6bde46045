#pragma once
// What the engine runs: the frame loop calls `update`, then `draw`, then hands
// over the events polled after the frame, one by one, to `handle_event`; at
// the window's end it calls `close`.
#include "vistrel/window/events.hpp"

#include "rastel/framebuffer/framebuffer.hpp"

namespace vistrel::app {

class App {
 public:
  virtual ~App() = default;
  // Seconds since the previous frame, capped by the context's maximum time step.
  virtual void update(double /*delta_time*/) {}
  virtual void draw(rastel::Framebuffer& framebuffer) = 0;
  // Default: the event is dropped.
  virtual void handle_event(const window::events::Event& /*event*/) {}
  // The window is going (closed, or lost to the window system): the moment to
  // keep what must outlive it. Called once, before the application is
  // destroyed, possibly from inside one of its other calls. Default: nothing.
  virtual void close() {}
};

// Keeps both defaults and draws nothing.
class EmptyApp final : public App {
 public:
  void draw(rastel::Framebuffer&) override {}
};

// A screen shown while assets load: an App that also hears of the progress.
class ProgressScreen : public App {
 public:
  // Fraction loaded, 0 to 1. Default: ignored.
  virtual void update_progress(double /*progress*/) {}
};

}  // namespace vistrel::app
