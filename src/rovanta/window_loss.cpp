#include "rovanta/window_loss.hpp"

#include "logging/debug_text.hpp"
#include "logging/fatal.hpp"
#include "tessaro/log_writer.hpp"

#include "vistrel/context.hpp"

#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

namespace rovanta::startup {
namespace {

// Touched on the main thread only: the window thread builds the match, and
// the X library calls its handlers on the thread whose call failed.
std::shared_ptr<tessaro::app::game::MatchEnd>& match_to_end() {
  static std::shared_ptr<tessaro::app::game::MatchEnd> match;
  return match;
}

// Set on the main thread once the window is up; read by the handlers, which
// run on the thread whose call failed.
std::atomic<bool>& window_up() {
  static std::atomic<bool> up{false};
  return up;
}

constexpr char connection_lost[] = "the connection to the window system was lost";

// The start-up check's connection; read by the crash handler.
std::atomic<int>& watched_connection() {
  static std::atomic<int> fd{-1};
  return fd;
}

// The crash actions the guard of the window's making replaced.
struct sigaction& replaced_action(int signal) {
  static struct sigaction segv {}, bus{};
  return signal == SIGBUS ? bus : segv;
}

// The window could not be made: nothing of a match exists yet to end.
[[noreturn]] void end_without_window(const char* cause) {
  std::fprintf(stderr, "Failed to create window: %s\n", cause);
  logging::exit_now(logging::fatal_exit_status);
}

std::optional<std::string>& log_path_of_match() {
  static std::optional<std::string> path;
  return path;
}

// The window is gone once it was up: it closes as the window's close does,
// and the process ends right here. Nothing runs on past the call that met
// the loss: no frame is drawn into a window the server no longer has, and
// the GL driver never goes on with the size of a window it could not read.
[[noreturn]] void close_and_end(const char* line) {
  std::fprintf(stderr, "%s\n", line);
  std::fflush(stderr);
  vistrel::context::close_running_app();
  logging::exit_now(ending_status());
}

// A request the window system refused: once the window is up, one that named
// the window after another client destroyed it. While the window is made, it
// means the window cannot be made.
int on_x_error(Display* display, XErrorEvent* event) {
  char text[256] = {};
  XGetErrorText(display, event->error_code, text, sizeof text);
  if (!window_up()) {
    const std::string cause = std::string("the window system refused a request (") + text + ")";
    end_without_window(cause.c_str());
  }
  const std::string line = std::string("The window system refused a request (") + text + "): closing";
  close_and_end(line.c_str());
}

// The connection is gone: the X library would end the process when this returns.
int on_x_connection_lost(Display*) {
  if (!window_up()) end_without_window(connection_lost);
  close_and_end("The connection to the window system was lost: closing");
}

// Only what a signal handler may call: poll, write, sigaction, _exit. Going
// back with the replaced action in place runs the faulting instruction again,
// which then crashes as it would have (with its core, or a sanitizer's report).
void on_crash_while_window_is_made(int signal, siginfo_t*, void*) {
  if (display_lost()) {
    static constexpr char message[] = "Failed to create window: the connection to the window system was lost\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, message, sizeof message - 1);
    ::_exit(logging::fatal_exit_status);
  }
  ::sigaction(signal, &replaced_action(signal), nullptr);
}

// Main thread only.
bool& window_making_guarded() {
  static bool guarded = false;
  return guarded;
}

void end_guard_of_window_making() {
  if (!std::exchange(window_making_guarded(), false)) return;
  for (const int signal : {SIGSEGV, SIGBUS}) ::sigaction(signal, &replaced_action(signal), nullptr);
}

}  // namespace

void install_window_loss_handlers() {
  XSetErrorHandler(on_x_error);
  XSetIOErrorHandler(on_x_connection_lost);
}

void watch_display_connection(int fd) { watched_connection() = fd; }

bool display_lost() {
  const int fd = watched_connection();
  if (fd < 0) return false;
  // Only the end is asked for: events the server may have sent to the idle
  // connection (a keyboard mapping's change goes to every client) do not count.
  pollfd end{fd, POLLRDHUP, 0};
  // The display's going may close this connection a moment after the one
  // that met it.
  constexpr int moment_ms = 1000;
  int ready = 0;
  while ((ready = ::poll(&end, 1, moment_ms)) < 0 && errno == EINTR) {
  }
  return ready > 0 && (end.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

void guard_window_making() {
  if (window_making_guarded()) return;
  window_making_guarded() = true;
  struct sigaction action {};
  action.sa_sigaction = on_crash_while_window_is_made;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGSEGV, SIGBUS}) ::sigaction(signal, &action, &replaced_action(signal));
}

void set_window_up() {
  end_guard_of_window_making();
  window_up() = true;
  install_window_loss_handlers();
}

void set_match_to_end(std::shared_ptr<tessaro::app::game::MatchEnd> match, std::optional<std::string> log_path) {
  match_to_end() = std::move(match);
  log_path_of_match() = std::move(log_path);
}

int ending_status() {
  const auto& match = match_to_end();
  if (!match) return 0;
  const bool failed = match->close();
  if (const std::uint64_t lines = match->unwritten_log_lines(); lines > 0 && log_path_of_match()) {
    std::fprintf(stderr, "%s\n",
                 tessaro::abandoned_lines_message(lines, logging::debug_path(*log_path_of_match())).c_str());
    std::fflush(stderr);
  }
  return failed ? logging::fatal_exit_status : 0;
}

}  // namespace rovanta::startup
