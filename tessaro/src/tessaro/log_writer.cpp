#include "tessaro/log_writer.hpp"

#include "logging/fatal.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace tessaro {
namespace {

constexpr const char* write_failed = "Failed to write to log file";

// Chunks waiting for the disk before the caller waits too.
constexpr std::size_t max_waiting_chunks = 16;

}  // namespace

// The writing thread and the chunks handed to it.
struct LogWriter::Background {
  explicit Background(LineFile line_file) : file(std::move(line_file)) {}

  void run() {
    for (;;) {
      std::string chunk;
      {
        std::unique_lock lock(mutex);
        work.wait(lock, [&] { return !chunks.empty() || closing; });
        if (chunks.empty()) return;
        chunk = std::move(chunks.front());
        chunks.pop_front();
      }
      auto failed = file.write(chunk);
      chunk.clear();
      {
        std::lock_guard lock(mutex);
        spare.push_back(std::move(chunk));
        if (failed) {
          error = std::move(failed);
          chunks.clear();
        }
      }
      room.notify_one();
      if (error) return;
    }
  }

  // Ends the thread once everything handed over is written (or has failed).
  void stop() {
    {
      std::lock_guard lock(mutex);
      closing = true;
    }
    work.notify_one();
    if (thread.joinable()) thread.join();
  }

  LineFile file;
  std::thread thread;
  std::mutex mutex;
  std::condition_variable work;  // a chunk waits, or closing
  std::condition_variable room;  // a chunk was written
  std::deque<std::string> chunks;
  std::vector<std::string> spare;  // written chunks, kept for their capacity
  std::optional<std::string> error;
  bool closing = false;
};

namespace detail {
void serialize_failed(std::string_view cause) { logging::fatal("Failed to serialize render view", cause); }
}  // namespace detail

LogWriter::LogWriter(prelude::File file, std::size_t capacity) : file_(std::move(file)), capacity_(capacity) {}

LogWriter LogWriter::overlapped(prelude::File file, std::size_t chunk) {
  LogWriter writer(std::move(file), chunk);
  writer.pending_.reserve(chunk + chunk / 4);
  auto background = std::make_unique<Background>(std::move(writer.file_));
  try {
    background->thread = std::thread([state = background.get()] { state->run(); });
  } catch (const std::system_error&) {
    // No thread to be had: the same chunks, written here.
    writer.file_ = std::move(background->file);
    return writer;
  }
  writer.background_ = std::move(background);
  return writer;
}

LogWriter::LogWriter(LogWriter&&) noexcept = default;
LogWriter& LogWriter::operator=(LogWriter&&) noexcept = default;

LogWriter::~LogWriter() {
  if (background_) {
    if (!pending_.empty()) {
      std::lock_guard lock(background_->mutex);
      if (!background_->error) background_->chunks.push_back(std::move(pending_));
    }
    background_->stop();
  } else if (!pending_.empty()) {
    (void)file_.write(pending_);
  }
}

void LogWriter::write_line(std::string_view line) {
  pending_ += line;
  line_done();
}

void LogWriter::line_done() {
  if (pending_.size() >= capacity_) write_pending();
}

void LogWriter::write_pending() {
  if (pending_.empty()) return;
  if (!background_) {
    auto failed = file_.write(pending_);
    pending_.clear();
    if (failed) logging::fatal(write_failed, *failed);
    return;
  }
  Background& state = *background_;
  std::unique_lock lock(state.mutex);
  state.room.wait(lock, [&] { return state.chunks.size() < max_waiting_chunks || state.error; });
  if (state.error) {
    const std::string error = *state.error;
    lock.unlock();
    state.stop();
    logging::fatal(write_failed, error);
  }
  state.chunks.push_back(std::move(pending_));
  if (state.spare.empty()) {
    pending_ = std::string();
    pending_.reserve(capacity_ + capacity_ / 4);
  } else {
    pending_ = std::move(state.spare.back());
    state.spare.pop_back();
  }
  lock.unlock();
  state.work.notify_one();
}

void LogWriter::finish() {
  write_pending();
  if (background_) {
    background_->stop();
    if (background_->error) logging::fatal(write_failed, *background_->error);
    file_ = std::move(background_->file);
    background_.reset();
  }
  if (auto failed = file_.close()) logging::fatal(write_failed, *failed);
}

}  // namespace tessaro
