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

std::optional<std::string> SharedLog::close() {
  std::lock_guard lock(mutex_);
  if (!writer_) return std::nullopt;
  LogWriter writer = std::move(*writer_);
  writer_.reset();
  return writer.close();
}

}  // namespace tessaro::app::game
