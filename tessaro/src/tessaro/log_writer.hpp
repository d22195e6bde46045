#pragma once
// The game log: one compact JSON record per line. Lines reach the file whole:
// records are built in memory with their line feeds and written in as few
// system calls as possible, and a write that fails part-way is cut back to
// the last whole line (see LineFile), so a log that is cut short or read while
// it grows never ends in half a line.
#include "prelude/file.hpp"
#include "tessaro/game.hpp"
#include "tessaro/line_file.hpp"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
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
  // As `finish`, but the failure ("Failed to write to log file: " and why) is
  // returned instead.
  std::optional<std::string> close();
  // Once closed: the lines dropped because a stop was requested and the
  // reader of the log (a pipe, a socket) had not taken them within the stop's
  // drain time (see LineFile). Dropping them is no failure of `finish` or
  // `close`: the caller says how many there were.
  std::uint64_t abandoned_lines() const;

 private:
  struct Background;

  // One record waiting for its line, kept in place: no allocation of its own
  // (a render view fits; a larger record is kept behind a pointer).
  class Kept {
   public:
    static constexpr std::size_t room = 256;

    Kept() = default;
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;
    ~Kept() { reset(); }

    template <typename Record>
    void emplace(Record&& record);
    // Appends the record's line; throws when it cannot be serialised.
    void write_line(std::string& out) { write_(storage_, out); }
    void reset() {
      if (end_ != nullptr) std::exchange(end_, nullptr)(storage_);
    }

   private:
    template <typename R>
    static void write_record(void* at, std::string& out) {
      json::write(out, *std::launder(static_cast<R*>(at)));
      out += '\n';
    }
    template <typename R>
    static void write_kept_line(void* at, std::string& out) {
      out += *std::launder(static_cast<R*>(at));
    }
    template <typename R>
    static void end_record(void* at) {
      std::launder(static_cast<R*>(at))->~R();
    }

    alignas(std::max_align_t) unsigned char storage_[room];
    void (*write_)(void*, std::string&) = nullptr;
    void (*end_)(void*) = nullptr;
  };

  // Records handed over at once: one lock and at most one wake-up per batch.
  // Written batches come back to this thread, which ends their records and
  // fills them again.
  static constexpr std::size_t batch_size = 64;
  // A batch that fills slowly (a slow strategy, a paused match) goes over
  // once its first record is this old, so the file still follows the match.
  static constexpr std::chrono::milliseconds hand_over_after{100};
  struct Batch {
    std::array<Kept, batch_size> kept;
    std::size_t size = 0;
    std::chrono::steady_clock::time_point started;

    void clear() {
      for (std::size_t i = 0; i < size; ++i) kept[i].reset();
      size = 0;
    }
  };

  LogWriter(prelude::File file, std::size_t capacity);
  void line_done();
  void write_pending();
  template <typename Record>
  void keep(Record&& record);
  void start_batch();
  void hand_over_batch();

  LineFile file_;
  std::size_t capacity_;
  std::string pending_;
  std::unique_ptr<Batch> batch_;
  std::vector<std::unique_ptr<Batch>> free_batches_;
  std::unique_ptr<Background> background_;
};

// What a program says of the lines it dropped at a stop (see
// LogWriter::abandoned_lines): "N lines could not be written to the game log
// NAME: its reader stopped reading", without the line feed.
std::string abandoned_lines_message(std::uint64_t lines, std::string_view log_name);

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
void LogWriter::Kept::emplace(Record&& record) {
  using R = std::remove_cvref_t<Record>;
  if constexpr (sizeof(R) <= room && alignof(R) <= alignof(std::max_align_t)) {
    ::new (static_cast<void*>(storage_)) R(std::forward<Record>(record));
    if constexpr (std::is_same_v<R, std::string>) {
      write_ = &write_kept_line<R>;
    } else {
      write_ = &write_record<R>;
    }
    end_ = &end_record<R>;
  } else {
    using Boxed = std::unique_ptr<R>;
    ::new (static_cast<void*>(storage_)) Boxed(std::make_unique<R>(std::forward<Record>(record)));
    write_ = [](void* at, std::string& out) {
      json::write(out, **std::launder(static_cast<Boxed*>(at)));
      out += '\n';
    };
    end_ = &end_record<Boxed>;
  }
}

template <typename Record>
void LogWriter::keep(Record&& record) {
  if (!batch_) start_batch();
  // Counted once it is in place: a record whose copy fails is not there.
  batch_->kept[batch_->size].emplace(std::forward<Record>(record));
  if (++batch_->size == batch_size || std::chrono::steady_clock::now() - batch_->started >= hand_over_after) {
    hand_over_batch();
  }
}

template <typename Record>
void LogWriter::write_record(Record&& record) {
  if (background_) {
    keep(std::forward<Record>(record));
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
