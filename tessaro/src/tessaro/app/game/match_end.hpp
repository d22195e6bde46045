#pragma once
// How a live match ends when the window goes (closed, destroyed from outside,
// its X connection lost) or when the game thread has failed: the game thread
// is told to stop and given a moment to end on its own, then the log's
// buffered whole lines are written out. The outcome decides the exit status:
// 0, or 101 when the game thread failed or the log could not be written.
#include "tessaro/app/game/go_signal.hpp"
#include "tessaro/app/game/shared_log.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace tessaro::app::game {

// How long ending waits for an idle game thread to end.
inline constexpr std::chrono::milliseconds shutdown_wait{1000};

class MatchEnd {
 public:
  MatchEnd(std::shared_ptr<GoSignal> go, std::shared_ptr<SharedLog> log) : go_(std::move(go)), log_(std::move(log)) {}

  // Window thread. Ends the match once; later calls give the same outcome.
  // True when the run failed: the reason is on standard error by then.
  bool close();

  // Whether the game thread has ended (it may still be running after `close`,
  // inside a player's call; it then ends with the process).
  bool thread_ended() const { return go_->ended(); }

  // Once closed: the log lines dropped because a stop was requested while the
  // log's reader had stopped reading (see LogWriter::abandoned_lines).
  std::uint64_t unwritten_log_lines() const { return log_->abandoned_lines(); }

 private:
  std::shared_ptr<GoSignal> go_;
  std::shared_ptr<SharedLog> log_;
  std::optional<bool> failed_;
};

}  // namespace tessaro::app::game
