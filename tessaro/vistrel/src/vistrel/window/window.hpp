#pragma once
// The program's one window with its GL context (SDL2), and the input state the
// engine keeps for applications: keys held down, the last mouse position and
// the close flag. Events are collected after each presented frame and handed,
// in arrival order, to one installed handler. Main thread only.
#include "vistrel/window/events.hpp"
#include "vistrel/window/translate.hpp"

#include "prelude/interruption.hpp"
#include "rastel/context.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

struct SDL_Window;
struct SDL_Cursor;

namespace vistrel::window {

enum class CursorType { Default, Pointer, Drag };

class Window {
 public:
  using EventHandler = std::function<void(const events::Event&)>;

  // Asked when the window cannot be made: whether the window system itself
  // went away meanwhile, which is then the reason given for the failure.
  using LossCheck = std::function<bool()>;

  // Opens a resizable window with a GL context (default compatibility profile,
  // 24-bit depth buffer), loads the GL entry points and makes the rastel
  // context. Any failure stops the program.
  Window(std::string_view title, bool vsync, const LossCheck& window_system_lost = {});
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // Replaces (and drops) the earlier handler. Replacing it from inside the
  // handler stops the program.
  void set_event_handler(EventHandler handler);

  // Presents the frame, then polls the window system without waiting and
  // delivers every pending event to the handler.
  void swap_buffers();

  // Inner size in physical pixels, never below 1 in either side (a minimised
  // window reports no area on some systems).
  geom::Vec2<std::uint64_t> get_size() const;
  // Stores the current size into the rastel context, then hands it out.
  const rastel::SharedContext& rastel_context() const;

  // Closed by the user, or the program asked to stop from outside (a signal,
  // see prelude::interruption): both end the frame loop the same way.
  bool should_close() const { return close_requested_ || prelude::interruption::requested(); }
  bool is_key_pressed(events::Key key) const { return pressed_keys_.contains(key); }
  events::KeySet pressed_keys() const { return pressed_keys_; }
  geom::Vec2<double> mouse_pos() const { return mouse_position_; }
  geom::Vec2<double> get_cursor_position() const { return mouse_position_; }
  double creation_scale_factor() const { return creation_scale_factor_; }

  // Position in physical pixels of the client area, origin at the top left.
  void set_cursor_position(geom::Vec2<double> position);
  // Confines the cursor to the window; there is no release.
  void grab_cursor();
  void set_cursor_type(CursorType type);

  // Fullscreen on the monitor the window occupies, or back to its placement.
  void set_fullscreen(bool on);
  bool is_fullscreen() const { return fullscreen_; }
  void toggle_fullscreen() { set_fullscreen(!is_fullscreen()); }
  void show();

 private:
  double current_scale_factor() const;
  void deliver(const events::Event& event);

  SDL_Window* window_ = nullptr;
  void* gl_context_ = nullptr;
  double creation_scale_factor_ = 1.0;
  EventHandler handler_;
  bool handler_running_ = false;
  events::KeySet pressed_keys_;
  geom::Vec2<double> mouse_position_{0.0, 0.0};
  rastel::SharedContext rastel_context_;
  bool close_requested_ = false;
  bool fullscreen_ = false;
  std::array<SDL_Cursor*, 3> cursors_{};
};

}  // namespace vistrel::window
