#include "vistrel/window/window.hpp"

#include "vistrel/window/client_area.hpp"

#include "logging/fatal.hpp"
#include "logging/log.hpp"

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

namespace vistrel::window {
namespace {

constexpr int initial_width = 1024;
constexpr int initial_height = 768;

bool positive_normal(double value) { return std::isnormal(value) && value > 0.0; }

}  // namespace

Window::Window(std::string_view title, bool vsync, const LossCheck& window_system_lost) {
  // A step that fails because the window system has gone says so, not what
  // the step met on its way down (such as "x11 not available").
  const auto fail = [&](std::string_view message) {
    if (window_system_lost && window_system_lost()) {
      logging::fatal("Failed to create window", "the connection to the window system was lost");
    }
    logging::fatal(message, SDL_GetError());
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("Failed to initialize the window system");
  // The 3D view needs a depth buffer; everything else stays at the system's defaults.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  const std::string title_text(title);
  window_ = SDL_CreateWindow(title_text.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, initial_width,
                             initial_height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) fail("Failed to create window");
  gl_context_ = SDL_GL_CreateContext(window_);
  if (gl_context_ == nullptr) fail("Failed to create GL context");
  if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(gl_context_)) != 0) fail("Failed to make GL context current");
  if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0) {
    logging::warn("Vertical synchronisation could not be {}: {}", vsync ? "enabled" : "disabled", SDL_GetError());
  }

  auto raw = tovra::implementation::Context::load([](const char* name) { return SDL_GL_GetProcAddress(name); });
  rastel_context_ = rastel::context::Context::create(std::move(raw));

  const double factor = current_scale_factor();
  if (!positive_normal(factor)) logging::fatal("Invalid window scale factor", std::to_string(factor));
  creation_scale_factor_ = factor;
}

Window::~Window() {
  for (SDL_Cursor* cursor : cursors_) {
    if (cursor != nullptr) SDL_FreeCursor(cursor);
  }
  rastel_context_.reset();
  if (gl_context_ != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(gl_context_));
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

double Window::current_scale_factor() const {
  int window_w = 0, window_h = 0, drawable_w = 0, drawable_h = 0;
  SDL_GetWindowSize(window_, &window_w, &window_h);
  SDL_GL_GetDrawableSize(window_, &drawable_w, &drawable_h);
  // A window without area (minimised on some systems) has no factor of its own.
  if (window_w <= 0 || drawable_w <= 0) return creation_scale_factor_;
  return static_cast<double>(drawable_w) / static_cast<double>(window_w);
}

geom::Vec2<std::uint64_t> Window::get_size() const {
  int w = 0, h = 0;
  // Asked anew at every call: the size SDL keeps can be one the window never
  // had (a full-screen request the window system did not grant).
  if (const auto real = window_system_size(window_)) {
    w = real->x;
    h = real->y;
  } else {
    SDL_GetWindowSize(window_, &w, &h);
  }
  const auto side = [&](int logical) -> std::uint64_t {
    const double physical = std::floor(static_cast<double>(logical) * creation_scale_factor_);
    // Zero would divide by zero wherever a size is used as a divisor.
    return physical >= 1.0 ? static_cast<std::uint64_t>(physical) : 1;
  };
  return {side(w), side(h)};
}

const rastel::SharedContext& Window::rastel_context() const {
  rastel_context_->set_size(get_size());
  return rastel_context_;
}

void Window::set_event_handler(EventHandler handler) {
  if (handler_running_) logging::fatal("Event handler replaced while it runs");
  handler_ = std::move(handler);
}

void Window::deliver(const events::Event& event) {
  if (const auto* move = std::get_if<events::MouseMove>(&event)) mouse_position_ = move->position;
  if (const auto* down = std::get_if<events::KeyDown>(&event)) pressed_keys_.insert(down->key);
  if (const auto* up = std::get_if<events::KeyUp>(&event)) pressed_keys_.erase(up->key);
  if (!handler_) return;
  if (handler_running_) logging::fatal("Event handler called while it runs");
  handler_running_ = true;
  handler_(event);
  handler_running_ = false;
}

void Window::swap_buffers() {
  SDL_GL_SwapWindow(window_);

  // Every event of the batch is translated against the state from before it;
  // button events carry their own position.
  const TranslationState state{creation_scale_factor_, get_size().y, mouse_position_};
  std::vector<events::Event> batch;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    const Translation t = translate_event(event, state);
    if (t.close_requested) close_requested_ = true;
    if (t.event) batch.push_back(*t.event);
  }
  for (const auto& e : batch) deliver(e);
}

void Window::set_cursor_position(geom::Vec2<double> position) {
  // SDL positions the cursor in logical window coordinates.
  const double f = creation_scale_factor_;
  SDL_WarpMouseInWindow(window_, static_cast<int>(std::lround(position.x / f)),
                        static_cast<int>(std::lround(position.y / f)));
}

void Window::grab_cursor() { SDL_SetWindowGrab(window_, SDL_TRUE); }

void Window::set_cursor_type(CursorType type) {
  const auto index = static_cast<std::size_t>(type);
  if (cursors_[index] == nullptr) {
    static constexpr SDL_SystemCursor shapes[] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_HAND,
                                                  SDL_SYSTEM_CURSOR_SIZEALL};
    cursors_[index] = SDL_CreateSystemCursor(shapes[index]);
  }
  if (cursors_[index] != nullptr) SDL_SetCursor(cursors_[index]);
}

void Window::set_fullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    logging::warn("Failed to {} fullscreen: {}", on ? "enter" : "leave", SDL_GetError());
  }
  fullscreen_ = on;
}

void Window::show() { SDL_ShowWindow(window_); }

}  // namespace vistrel::window
