#pragma once
// The game log: one compact JSON record per line. Lines reach the file whole:
// records are built in memory with their line feeds and written in as few
// system calls as possible, and a write that fails part-way is cut back to
// the last whole line (see LineFile), so a log that is cut short or read while
// it grows never ends in half a line.
#include "prelude/file.hpp"
#include "tessaro/game.hpp"
#include "tessaro/line_file.hpp"

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace tessaro {

class LogWriter {
 public:
  // Every line goes to the file as it is written.
  static LogWriter direct(prelude::File file) { return LogWriter(std::move(file), 0); }
  // Lines are kept until about `capacity` bytes are pending.
  static LogWriter buffered(prelude::File file, std::size_t capacity = 8192) {
    return LogWriter(std::move(file), capacity);
  }
  // Records are handed, a few dozen at a time, to a thread of the writer's own,
  // which turns them into text and writes them while the caller goes on; the
  // caller waits only when that thread falls far behind. Where no thread can
  // be made, the records are written on the calling thread instead, in chunks
  // of about `chunk` bytes.
  static LogWriter overlapped(prelude::File file, std::size_t chunk = std::size_t{1} << 17);

  LogWriter(LogWriter&&) noexcept;
  LogWriter& operator=(LogWriter&&) noexcept;
  // Writes out pending whole lines, ignoring errors; `finish` reports them.
  ~LogWriter();

  // `line` ends with its line feed. A failed write ends the thread
  // ("Failed to write to log file").
  void write_line(std::string_view line);
  // Appends one record as a line ("Failed to serialize render view" when it
  // cannot be written as JSON). An overlapped writer keeps its own copy (or
  // the record itself, when it is moved in) until the line is written.
  template <typename Record>
  void write_record(Record&& record);
  // Writes out pending lines and closes the file; a failure ends the thread.
  void finish();

 private:
  struct Background;
  // Appends one line to `out`; throws when the record cannot be serialised.
  using LineMaker = std::move_only_function<void(std::string& out)>;

  LogWriter(prelude::File file, std::size_t capacity);
  void line_done();
  void write_pending();
  void hand_over(LineMaker line);
  void hand_over_batch();

  LineFile file_;
  std::size_t capacity_;
  std::string pending_;
  std::vector<LineMaker> batch_;
  std::unique_ptr<Background> background_;
};

// Writes one record (the rules or a render view) as a log line; does nothing
// without a log.
template <typename Record>
void write_log(Record&& record, std::optional<LogWriter>& log) {
  if (log) log->write_record(std::forward<Record>(record));
}

namespace detail {
[[noreturn]] void serialize_failed(std::string_view cause);
}

template <typename Record>
void LogWriter::write_record(Record&& record) {
  if (background_) {
    hand_over([kept = std::remove_cvref_t<Record>(std::forward<Record>(record))](std::string& out) {
      json::write(out, kept);
      out += '\n';
    });
    return;
  }
  const std::size_t start = pending_.size();
  try {
    json::write(pending_, record);
  } catch (const std::exception& e) {
    pending_.resize(start);
    detail::serialize_failed(e.what());
  }
  pending_ += '\n';
  line_done();
}

}  // namespace tessaro
