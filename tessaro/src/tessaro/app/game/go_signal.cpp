/*
 * Every flag is changed under the one mutex, and notify_all follows the unlock so that woken
 * threads do not at once block on it.
 */
#include "tessaro/app/game/go_signal.hpp"

namespace tessaro::app::game {

void GoSignal::give() {
  {
    std::lock_guard lock(mutex_);
    go_ = true;
  }
  changed_.notify_all();
}

void GoSignal::stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
}

bool GoSignal::wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return go_ || stop_; });
  // Stop is checked first: a stop wins even when go is also set.
  if (stop_) return false;
  // Clearing go folds several give calls made during a busy tick into one tick.
  go_ = false;
  return true;
}

bool GoSignal::stopped() const {
  std::lock_guard lock(mutex_);
  return stop_;
}

void GoSignal::mark_ended(bool failed) {
  {
    std::lock_guard lock(mutex_);
    ended_ = true;
    failed_ = failed;
  }
  changed_.notify_all();
}

bool GoSignal::wait_ended(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return ended_; });
}

bool GoSignal::ended() const {
  std::lock_guard lock(mutex_);
  return ended_;
}

bool GoSignal::failed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

}  // namespace tessaro::app::game
