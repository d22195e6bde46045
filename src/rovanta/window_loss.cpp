#include "rovanta/window_loss.hpp"

#include "logging/fatal.hpp"

#include <X11/Xlib.h>
#include <SDL.h>

#include <cstdio>
#include <utility>

namespace rovanta::startup {
namespace {

// Touched on the main thread only: the window thread builds the match, and
// the X library calls its handlers on the thread whose call failed.
std::shared_ptr<tessaro::app::game::MatchEnd>& match_to_end() {
  static std::shared_ptr<tessaro::app::game::MatchEnd> match;
  return match;
}

// A request that failed on a window that is gone: the first one asks the
// frame loop to end as a close does; the loop then ends the match itself.
int on_x_error(Display* display, XErrorEvent* event) {
  static bool reported = false;
  if (!reported) {
    char text[256] = {};
    XGetErrorText(display, event->error_code, text, sizeof text);
    std::fprintf(stderr, "The window system refused a request (%s): closing\n", text);
    std::fflush(stderr);
    reported = true;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
  return 0;
}

// The connection is gone: the X library ends the process when this returns,
// so the match is ended here.
int on_x_connection_lost(Display*) {
  std::fprintf(stderr, "The connection to the window system was lost: closing\n");
  logging::exit_now(ending_status());
}

}  // namespace

void install_window_loss_handlers() {
  XSetErrorHandler(on_x_error);
  XSetIOErrorHandler(on_x_connection_lost);
}

void set_match_to_end(std::shared_ptr<tessaro::app::game::MatchEnd> match) { match_to_end() = std::move(match); }

int ending_status() {
  const auto& match = match_to_end();
  if (match && match->close()) return logging::fatal_exit_status;
  return 0;
}

}  // namespace rovanta::startup
