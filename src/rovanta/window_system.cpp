#include "rovanta/window_system.hpp"

#include "rovanta/window_loss.hpp"

#include "logging/debug_text.hpp"
#include "logging/fatal.hpp"

#include <X11/Xlib.h>
#include <SDL.h>

#include <cstdlib>
#include <string>

namespace rovanta::startup {
namespace {

bool driver_chosen_by_user() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver != nullptr && *driver != '\0';
}

// Kept open, idle, for the program's life: a server resets itself when its
// last client leaves (Xvfb does, as xvfb-run starts it), and the window's own
// connection, opened later, would meet it in the middle of its reset.
void require_display() {
  static Display* const display = XOpenDisplay(nullptr);
  if (display != nullptr) {
    // Idle, so its end can only be the display's.
    watch_display_connection(ConnectionNumber(display));
    return;
  }
  const std::string name =
      std::getenv("DISPLAY") == nullptr ? "(DISPLAY is not set)" : logging::debug_quoted(XDisplayName(nullptr));
  logging::fatal("Failed to open the display " + name,
                 "no window can be shown (run with --noshow to play without a window)");
}

}  // namespace

void choose_window_system() {
  install_window_loss_handlers();
  if (driver_chosen_by_user()) return;
  require_display();
  // Above the variable too: set but empty, it would let SDL pick any driver.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
}

}  // namespace rovanta::startup
