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
  abandoned_lines_ = writer.abandoned_lines();
}

std::optional<std::string> SharedLog::close() {
  std::lock_guard lock(mutex_);
  if (!writer_) return std::nullopt;
  LogWriter writer = std::move(*writer_);
  writer_.reset();
  auto failed = writer.close();
  abandoned_lines_ = writer.abandoned_lines();
  return failed;
}

std::uint64_t SharedLog::abandoned_lines() const {
  std::lock_guard lock(mutex_);
  return abandoned_lines_;
}

}  // namespace tessaro::app::game
