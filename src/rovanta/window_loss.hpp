#pragma once
// Ends that do not come through the window's close request: the X connection
// lost or the window destroyed from outside. Once the window is up each ends
// the program as closing the window does, at once, inside the call that met
// it: the application is closed (its settings saved), the live match is ended
// (whole log lines written out) and the status is 0, or 101 with the reason.
// Before, the window could not be made: status 101 with the reason. (SIGINT,
// SIGTERM and SIGHUP are close requests from the program's start on: see main.)
#include "tessaro/app/game/match_end.hpp"

#include <memory>
#include <optional>
#include <string>

namespace rovanta::startup {

// Installs the handlers in place of the X library's own, which end the
// process with status 1. Call before the display is first opened; they hold
// for every connection, and need no window or match to exist.
void install_window_loss_handlers();

// The connection the start-up check keeps open to the display, idle: its end
// tells that the display went away. None when SDL's own variable chose the
// driver.
void watch_display_connection(int fd);

// Whether the watched connection has ended, waiting a moment for an end that
// the display's going has not shown on it yet. False without one.
bool display_lost();

// While the window is made, the GL driver talks to the display without the X
// library (over xcb), and reads a reply a lost display never sent: a crash,
// which no X handler hears of. Until `set_window_up`, a SIGSEGV or SIGBUS with
// the display lost ends the program with status 101 and the reason; any other
// one stays the crash it is (the action before this one is put back).
void guard_window_making();

// The window is up: from now on its loss is a close. Takes the handlers back
// from the window system, which puts its own in front of them while it opens,
// and ends the guard of the window's making.
void set_window_up();

// The live match to end when the window is lost; none before it is built and
// in a replay. `log_path` names its game log in messages.
void set_match_to_end(std::shared_ptr<tessaro::app::game::MatchEnd> match, std::optional<std::string> log_path);

// The status the program ends with after the window has gone: 0, or 101 when
// the match failed (its reason is on standard error). Log lines that a stop
// request dropped because the log's reader had stopped reading are counted on
// standard error; the stop is still the close it asked for.
int ending_status();

}  // namespace rovanta::startup
