#pragma once
// The live game's log writer, shared by the game thread, which writes it, and
// the window thread, which closes it when the window closes mid-match. The log
// writer puts whole lines only into the file; closing it here writes out the
// lines still buffered, so the log of an interrupted match is every view played
// so far, each on a whole line, and replays like any other log.
#include "tessaro/log_writer.hpp"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace tessaro::app::game {

class SharedLog {
 public:
  explicit SharedLog(std::optional<LogWriter> writer) : writer_(std::move(writer)) {}

  // Game thread: one record as one line; nothing once the log is closed.
  // Failures end the calling thread (see `write_log`).
  template <typename Record>
  void write(const Record& record) {
    std::lock_guard lock(mutex_);
    write_log(record, writer_);
  }

  // Game thread, end of the match: writes out what is buffered and closes the
  // file; a failure ends the thread.
  void finish();

  // Window thread, window closed: writes out what is buffered and closes the
  // file. Later writes do nothing. The failure ("Failed to write to log file:
  // " and why), or nothing; a log whose writing failed before says so again.
  std::optional<std::string> close();

  // Once closed: the lines dropped at a stop because the log's reader had
  // stopped reading (see LogWriter::abandoned_lines).
  std::uint64_t abandoned_lines() const;

 private:
  mutable std::mutex mutex_;
  std::optional<LogWriter> writer_;
  std::uint64_t abandoned_lines_ = 0;
};

}  // namespace tessaro::app::game
