#pragma once
// What the viewer asks of the window it runs in: held keys, the window size,
// the cursor shape and full screen. Kept behind an interface so the viewer's
// logic runs in tests without a window.
#include "geom/vec2.hpp"
#include "vistrel/window/events.hpp"
#include "vistrel/window/window.hpp"

#include <cstdint>
#include <memory>

namespace vistrel::context {
class Context;
}

namespace rovanta_abstract_renderer {

class Host {
 public:
  virtual ~Host() = default;
  virtual bool is_key_pressed(vistrel::window::events::Key key) const = 0;
  // Inner size in physical pixels.
  virtual geom::Vec2<std::uint64_t> window_size() const = 0;
  virtual void set_cursor_type(vistrel::window::CursorType type) = 0;
  virtual void toggle_fullscreen() = 0;
};

// The engine's window.
class EngineHost final : public Host {
 public:
  explicit EngineHost(std::shared_ptr<vistrel::context::Context> context) : context_(std::move(context)) {}
  bool is_key_pressed(vistrel::window::events::Key key) const override;
  geom::Vec2<std::uint64_t> window_size() const override;
  void set_cursor_type(vistrel::window::CursorType type) override;
  void toggle_fullscreen() override;

 private:
  std::shared_ptr<vistrel::context::Context> context_;
};

}  // namespace rovanta_abstract_renderer
