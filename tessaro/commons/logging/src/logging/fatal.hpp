#pragma once
// Unrecoverable errors. `fatal` prints "message: cause" (or just the message) to
// standard error; on the main thread it ends the process with status 101, on any
// other thread it ends only that thread, which must run its body inside
// `guard_thread` so the ending never escapes the thread.
#include <functional>
#include <string_view>

namespace logging {

inline constexpr int fatal_exit_status = 101;

// Thrown by `fatal` off the main thread; caught by `guard_thread` only.
struct ThreadEnded {};

[[noreturn]] void fatal(std::string_view message);
[[noreturn]] void fatal(std::string_view message, std::string_view cause);

bool on_main_thread();

// While it lives, a `fatal` on the main thread runs `action` after printing
// its message and before ending the process, which then runs no destructor:
// output held in memory (the game log's pending lines) reaches its file first.
// Made and destroyed on the main thread, one inside another's lifetime (the
// newest one runs, the one it replaced is back once it is gone). A `fatal`
// inside `action`, or an exception it throws, ends the process at once.
class BeforeFatalExit {
 public:
  explicit BeforeFatalExit(std::function<void()> action);
  BeforeFatalExit(const BeforeFatalExit&) = delete;
  BeforeFatalExit& operator=(const BeforeFatalExit&) = delete;
  ~BeforeFatalExit();

 private:
  std::function<void()> action_;
  const std::function<void()>* replaced_;
};

// Ends the process at once with `status`, after flushing standard output and
// error, without static destructors: for ends while other threads (a game
// thread inside a strategy's call, texture loaders) may still run.
[[noreturn]] void exit_now(int status);

// Runs a thread's body so that a `fatal` inside it, or any exception it throws,
// ends this thread quietly instead of the process (the latter with a line on
// standard error).
void guard_thread(const std::function<void()>& body) noexcept;

}  // namespace logging
