#include "logging/fatal.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>
#include <utility>

namespace logging {
namespace {
// Static initialisation runs on the main thread, before main.
const std::thread::id main_thread_id = std::this_thread::get_id();

// The action of the newest BeforeFatalExit; touched on the main thread only.
const std::function<void()>* before_exit = nullptr;

[[noreturn]] void end(const std::string& line) {
  std::fflush(stdout);
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
  if (!on_main_thread()) throw ThreadEnded{};
  // Taken out first: a failure inside the action ends the process without
  // running it again.
  if (const std::function<void()>* action = std::exchange(before_exit, nullptr)) {
    try {
      (*action)();
    } catch (...) {
    }
  }
  std::exit(fatal_exit_status);
}
}  // namespace

void exit_now(int status) {
  std::fflush(nullptr);
  std::_Exit(status);
}

bool on_main_thread() { return std::this_thread::get_id() == main_thread_id; }

BeforeFatalExit::BeforeFatalExit(std::function<void()> action)
    : action_(std::move(action)), replaced_(std::exchange(before_exit, &action_)) {}

BeforeFatalExit::~BeforeFatalExit() {
  if (before_exit == &action_) before_exit = replaced_;
}

void fatal(std::string_view message) { end(std::string(message) + "\n"); }

void fatal(std::string_view message, std::string_view cause) {
  end(std::string(message) + ": " + std::string(cause) + "\n");
}

void guard_thread(const std::function<void()>& body) noexcept {
  try {
    body();
  } catch (const ThreadEnded&) {
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Thread failed: %s\n", e.what());
  } catch (...) {
    std::fputs("Thread failed\n", stderr);
  }
}

}  // namespace logging
