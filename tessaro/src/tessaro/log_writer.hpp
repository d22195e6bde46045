#pragma once
// The game log: one compact JSON record per line. Lines reach the file whole:
// each line is built in memory with its line feed and written in one system
// call (several whole lines at once when buffered), so a log that is cut short
// or read while it grows never ends in half a line.
#include "prelude/file.hpp"
#include "tessaro/game.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessaro {

class LogWriter {
 public:
  // Every line goes to the file as it is written.
  static LogWriter direct(prelude::File file) { return LogWriter(std::move(file), 0); }
  // Lines are kept until about `capacity` bytes are pending.
  static LogWriter buffered(prelude::File file, std::size_t capacity = 8192) {
    return LogWriter(std::move(file), capacity);
  }

  LogWriter(LogWriter&&) noexcept = default;
  LogWriter& operator=(LogWriter&&) noexcept = default;
  // Writes out pending whole lines, ignoring errors; `finish` reports them.
  ~LogWriter();

  // `line` ends with its line feed. A failed write ends the thread
  // ("Failed to write to log file").
  void write_line(std::string_view line);
  // Writes out pending lines and closes the file; a failure ends the thread.
  void finish();

 private:
  LogWriter(prelude::File file, std::size_t capacity) : file_(std::move(file)), capacity_(capacity) {}
  std::optional<std::string> write_pending();

  prelude::File file_;
  std::size_t capacity_;
  std::string pending_;
};

// Writes one record (the rules or a render view) as a log line; does nothing
// without a log.
template <typename Record>
void write_log(const Record& record, std::optional<LogWriter>& log);

namespace detail {
[[noreturn]] void serialize_failed(std::string_view cause);
}

template <typename Record>
void write_log(const Record& record, std::optional<LogWriter>& log) {
  if (!log) return;
  std::string line;
  try {
    json::write(line, record);
  } catch (const std::exception& e) {
    detail::serialize_failed(e.what());
  }
  line += '\n';
  log->write_line(line);
}

}  // namespace tessaro
