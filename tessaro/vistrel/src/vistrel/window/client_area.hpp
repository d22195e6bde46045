#pragma once
// The window's client-area size as the window system itself has it. SDL keeps
// a size of its own, which it sets to the screen's when full screen is asked
// for, whether or not the window system grants it (an X server without a
// window manager never does), and keeps after the way back.
#include "geom/vec2.hpp"

#include <optional>

struct SDL_Window;

namespace vistrel::window {

// The size in the window system's logical pixels, or nothing where SDL cannot
// say (a window system other than X11, or a window the server no longer has):
// SDL's own size is then the best there is.
std::optional<geom::Vec2<int>> window_system_size(SDL_Window* window);

}  // namespace vistrel::window
