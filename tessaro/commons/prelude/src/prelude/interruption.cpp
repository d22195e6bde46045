#include "prelude/interruption.hpp"

#include <signal.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace prelude::interruption {
namespace {

std::atomic<int> first_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "read and written in a signal handler");
// When the first request came, in nanoseconds of the steady clock; 0 before.
// Set before the signal is recorded, so whoever sees a request sees its time.
std::atomic<std::int64_t> first_request_at{0};
static_assert(std::atomic<std::int64_t>::is_always_lock_free, "written in a signal handler");

// Made before main, so that a handler never has to make it. Never read:
// once written it stays readable for every later poll.
const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);

void on_signal(int number) {
  const int saved = errno;
  request(number);
  errno = saved;
}

}  // namespace

void catch_signal(int number) {
  struct sigaction previous {};
  if (::sigaction(number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  // Calls the program does not wait in on purpose (a file write) just go on;
  // the waits that must end poll `wake_fd`.
  action.sa_flags = SA_RESTART;
  ::sigaction(number, &action, nullptr);
  // A process started with the signal blocked would otherwise never see it.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, number);
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void request(int number) noexcept {
  // The steady clock is CLOCK_MONOTONIC, which a signal handler may read.
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  std::int64_t unset = 0;
  first_request_at.compare_exchange_strong(unset, std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec);
  int none = 0;
  if (!first_signal.compare_exchange_strong(none, number)) return;
  if (wake >= 0) {
    const std::uint64_t one = 1;
    (void)!::write(wake, &one, sizeof one);
  }
}

int signal() noexcept { return first_signal.load(); }

std::chrono::steady_clock::time_point drain_deadline() noexcept {
  const std::int64_t at = requested() ? first_request_at.load() : 0;
  if (at == 0) return std::chrono::steady_clock::time_point::max();
  return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(at)) + drain_time;
}

int wake_fd() noexcept { return wake; }

}  // namespace prelude::interruption
