#include "prelude/interruption.hpp"

#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace prelude::interruption {
namespace {

std::atomic<int> first_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "read and written in a signal handler");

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
  int none = 0;
  if (!first_signal.compare_exchange_strong(none, number)) return;
  if (wake >= 0) {
    const std::uint64_t one = 1;
    (void)!::write(wake, &one, sizeof one);
  }
}

int signal() noexcept { return first_signal.load(); }

int wake_fd() noexcept { return wake; }

}  // namespace prelude::interruption
