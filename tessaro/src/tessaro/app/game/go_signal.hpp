#pragma once
// The hand-over between the window thread and the game thread: the window
// thread says "go" when its viewer wants the next tick, and "stop" when the
// window closes; the game thread says when it has ended. One mutex and one
// condition variable carry all three, and the lock is held only to read or
// change a flag.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tessaro::app::game {

class GoSignal {
 public:
  // Window thread: the viewer needs the next tick. Signals given while the game
  // thread is busy are not counted; the flag just stays set.
  void give();
  // Window thread: the window is closing; a waiting game thread ends.
  void stop();

  // Game thread: waits for go and clears it. False when stopped instead.
  bool wait();
  bool stopped() const;
  // Game thread, last act: it owns nothing any more. `failed` when a failure
  // ended it (already reported on standard error).
  void mark_ended(bool failed = false);

  // Window thread: waits at most `limit` for the game thread to end.
  bool wait_ended(std::chrono::milliseconds limit);
  bool ended() const;
  bool failed() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool go_ = false;
  bool stop_ = false;
  bool ended_ = false;
  bool failed_ = false;
};

}  // namespace tessaro::app::game
