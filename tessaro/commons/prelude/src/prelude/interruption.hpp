#pragma once
// A request from outside the process to stop (SIGINT, SIGTERM, SIGHUP): it is
// recorded once, can be read from any thread, and wakes at once every thread
// that waits in `poll` with `wake_fd()` in its set. A program decides at its
// start which signals are such requests; its waits then end early instead of
// the signal ending the process with buffered lines lost.
#include <chrono>

namespace prelude::interruption {

// How long, from a request on, outputs whose reader may never read again (a
// pipe, a socket) still get to take their pending lines: the program must end
// soon after a stop request, but a reader that is merely slow loses nothing.
inline constexpr std::chrono::milliseconds drain_time{2000};

// From now on `signal` records a request instead of ending the process. A
// signal the process was started with ignored (as under nohup) stays ignored.
// Call on the main thread before any other thread exists.
void catch_signal(int signal);

// Records a request by `signal`; only the first one counts. Safe in a signal
// handler.
void request(int signal) noexcept;

// The signal of the first request; 0 while there is none.
int signal() noexcept;
inline bool requested() noexcept { return signal() != 0; }

// When the first request was made, plus `drain_time`; the clock's far future
// while there is none.
std::chrono::steady_clock::time_point drain_deadline() noexcept;

// A descriptor that polls readable once a request has been made, and stays
// so; -1 when the system could not give one (waits then end at their own
// deadlines, and `requested` is still exact).
int wake_fd() noexcept;

}  // namespace prelude::interruption
