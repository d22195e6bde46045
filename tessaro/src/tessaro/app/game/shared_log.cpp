#include "tessaro/app/game/shared_log.hpp"

namespace tessaro::app::game {

void SharedLog::finish() {
  std::lock_guard lock(mutex_);
  if (!writer_) return;
  // Taken out first: a failure ends the thread, and the writer must not be
  // written again by whoever comes next.
  LogWriter writer = std::move(*writer_);
  writer_.reset();
  writer.finish();
}

void SharedLog::close() {
  std::lock_guard lock(mutex_);
  // The writer's destructor writes out its whole buffered lines. A write error
  // here has nobody left to report to: the window is gone and the match with it.
  writer_.reset();
}

}  // namespace tessaro::app::game
