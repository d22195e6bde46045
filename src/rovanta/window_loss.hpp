#pragma once
// Ends that do not come through the window's close request: the X connection
// lost or the window destroyed from outside. Once the window is up each ends
// the program as closing the window does: the live match is ended (whole log
// lines written out) and the status is 0, or 101 with the reason. Before, the
// window could not be made: status 101 with the reason. (SIGINT, SIGTERM and
// SIGHUP are close requests from the program's start on: see main.)
#include "tessaro/app/game/match_end.hpp"

#include <memory>
#include <optional>
#include <string>

namespace rovanta::startup {

// Installs the handlers in place of the X library's own, which end the
// process with status 1. Call before the display is first opened; they hold
// for every connection, and need no window or match to exist.
void install_window_loss_handlers();

// The window is up: from now on its loss is a close. Takes the handlers back
// from the window system, which puts its own in front of them while it opens.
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
