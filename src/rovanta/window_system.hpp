#pragma once
// The window system the window is shown on, settled before anything of a match
// is made (a port bound, a strategy waited for, a file created).
namespace rovanta::startup {

// Unless SDL's video driver was chosen through its own SDL_VIDEODRIVER
// variable (an off-screen one, say), the X display must open, else the
// program ends with status 101 naming the display and pointing to --noshow;
// SDL is then held to X11, so it never falls back to a driver that shows
// nothing. The handlers for a lost display are installed first: a display
// that goes away while the window is made ends with a message, not with the
// X library's own exit.
void choose_window_system();

}  // namespace rovanta::startup
