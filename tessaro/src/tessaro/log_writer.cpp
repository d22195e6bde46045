#include "tessaro/log_writer.hpp"

#include "logging/fatal.hpp"
#include "prelude/interruption.hpp"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace tessaro {
namespace {

constexpr const char* write_failed = "Failed to write to log file";
constexpr const char* serialize_failed = "Failed to serialize render view";

// Batches waiting for the writing thread before the caller waits too.
constexpr std::size_t max_waiting = 64;
// Waking a sleeping thread is a system call, and on a virtual machine a costly
// one, paid by the caller: the caller wakes the writing thread only once this
// many batches wait. So that the file still follows a slow match closely, the
// writing thread also wakes by itself now and then and takes what waits.
constexpr std::size_t wake_batches = 8;
constexpr auto look_every = std::chrono::milliseconds(50);

struct Failure {
  const char* message;
  std::string cause;
};

}  // namespace

// The writing thread and the batches handed to it.
struct LogWriter::Background {
  Background(LineFile line_file, std::size_t chunk_size) : file(std::move(line_file)), chunk(chunk_size) {
    waiting.reserve(max_waiting);
    spent.reserve(max_waiting);
  }

  void run() {
    std::vector<std::unique_ptr<Batch>> taken;
    taken.reserve(max_waiting);
    std::string text;
    text.reserve(chunk + chunk / 2);
    for (;;) {
      {
        std::unique_lock lock(mutex);
        work.wait_for(lock, look_every, [&] { return waiting.size() >= wake_batches || closing; });
        if (waiting.empty()) {
          if (closing) return;
          continue;
        }
        taken.swap(waiting);
      }
      room.notify_one();
      std::optional<Failure> failed;
      for (const auto& batch : taken) {
        for (std::size_t i = 0; i < batch->size && !failed; ++i) {
          const std::size_t start = text.size();
          try {
            batch->kept[i].write_line(text);
          } catch (const std::exception& e) {
            text.resize(start);
            failed = Failure{serialize_failed, e.what()};
            break;
          }
          if (text.size() >= chunk) {
            write_text(text, failed);
          }
        }
        if (failed) break;
      }
      {
        // The records go back to be ended by the thread that made them,
        // which keeps the two threads off each other's memory.
        std::lock_guard lock(mutex);
        for (auto& batch : taken) spent.push_back(std::move(batch));
      }
      taken.clear();
      // What is ready goes out before the thread waits again, so the file
      // follows the match closely.
      if (!failed && !text.empty()) write_text(text, failed);
      if (failed) {
        std::lock_guard lock(mutex);
        error = std::move(failed);
        for (auto& batch : waiting) spent.push_back(std::move(batch));
        waiting.clear();
        room.notify_one();
        return;
      }
    }
  }

  // Lines dropped at a stop (see LineFile::abandoned) are no failure: the
  // thread goes on taking the rest, which the file counts as dropped too.
  void write_text(std::string& text, std::optional<Failure>& failed) {
    if (auto error = file.write(text); error && !file.abandoned()) failed = Failure{write_failed, *error};
    text.clear();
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
  std::size_t chunk;
  std::thread thread;
  std::mutex mutex;
  std::condition_variable work;  // enough batches wait, or closing
  std::condition_variable room;  // the thread took what waited
  std::vector<std::unique_ptr<Batch>> waiting;
  std::vector<std::unique_ptr<Batch>> spent;  // written, to be ended by the caller's thread
  std::optional<Failure> error;
  bool closing = false;
};

namespace detail {
void serialize_failed(std::string_view cause) { logging::fatal(tessaro::serialize_failed, cause); }
}  // namespace detail

LogWriter::LogWriter(prelude::File file, std::size_t capacity) : file_(std::move(file)), capacity_(capacity) {}

LogWriter LogWriter::overlapped(prelude::File file, std::size_t chunk) {
  LogWriter writer(std::move(file), chunk);
  auto background = std::make_unique<Background>(std::move(writer.file_), chunk);
  try {
    background->thread = std::thread([state = background.get()] { state->run(); });
  } catch (const std::system_error&) {
    // No thread to be had: the same lines, written here.
    writer.file_ = std::move(background->file);
    return writer;
  }
  writer.free_batches_.reserve(max_waiting + 2);
  writer.background_ = std::move(background);
  return writer;
}

LogWriter::LogWriter(LogWriter&&) noexcept = default;
LogWriter& LogWriter::operator=(LogWriter&&) noexcept = default;

LogWriter::~LogWriter() {
  if (background_) {
    if (batch_ && batch_->size > 0) {
      std::lock_guard lock(background_->mutex);
      if (!background_->error) background_->waiting.push_back(std::move(batch_));
    }
    background_->stop();
  } else if (!pending_.empty()) {
    (void)file_.write(pending_);
  }
}

void LogWriter::write_line(std::string_view line) {
  if (background_) {
    keep(std::string(line));
    return;
  }
  pending_ += line;
  line_done();
}

void LogWriter::line_done() {
  if (pending_.size() >= capacity_) write_pending();
}

void LogWriter::write_pending() {
  if (pending_.empty()) return;
  auto failed = file_.write(pending_);
  pending_.clear();
  if (failed && !file_.abandoned()) logging::fatal(write_failed, *failed);
}

void LogWriter::start_batch() {
  if (free_batches_.empty()) {
    batch_ = std::make_unique<Batch>();
  } else {
    batch_ = std::move(free_batches_.back());
    free_batches_.pop_back();
  }
  batch_->started = std::chrono::steady_clock::now();
}

void LogWriter::hand_over_batch() {
  Background& state = *background_;
  std::unique_lock lock(state.mutex);
  // Once a stop is requested the caller goes on at once: its match ends within
  // the tick, and the writing thread has the drain time for what it holds. No
  // signal can wake this wait, so the request is looked at now and then.
  const auto may_go_on = [&] {
    return state.waiting.size() < max_waiting || state.error || prelude::interruption::requested();
  };
  while (!may_go_on()) state.room.wait_for(lock, look_every);
  if (state.error) {
    const Failure failure = *state.error;
    lock.unlock();
    state.stop();
    logging::fatal(failure.message, failure.cause);
  }
  state.waiting.push_back(std::move(batch_));
  const bool wake = state.waiting.size() >= wake_batches;
  const std::size_t first_spent = free_batches_.size();
  for (auto& batch : state.spent) free_batches_.push_back(std::move(batch));
  state.spent.clear();
  lock.unlock();
  if (wake) state.work.notify_one();
  // Written records end here, and their batches are filled again.
  for (std::size_t i = first_spent; i < free_batches_.size(); ++i) free_batches_[i]->clear();
}

void LogWriter::finish() {
  if (auto failed = close()) logging::fatal(*failed);
}

std::optional<std::string> LogWriter::close() {
  const auto text = [](const char* message, const std::string& cause) { return std::string(message) + ": " + cause; };
  if (background_) {
    if (batch_ && batch_->size > 0) {
      std::lock_guard lock(background_->mutex);
      if (!background_->error) background_->waiting.push_back(std::move(batch_));
    }
    background_->stop();
    std::optional<Failure> error = std::move(background_->error);
    file_ = std::move(background_->file);
    background_.reset();
    if (error) {
      (void)file_.close();
      return text(error->message, error->cause);
    }
  } else if (!pending_.empty()) {
    auto failed = file_.write(pending_);
    pending_.clear();
    if (failed && !file_.abandoned()) {
      (void)file_.close();
      return text(write_failed, *failed);
    }
  }
  auto failed = file_.close();
  if (failed && !file_.abandoned()) return text(write_failed, *failed);
  return std::nullopt;
}

std::string abandoned_lines_message(std::uint64_t lines, std::string_view log_name) {
  return std::to_string(lines) + " lines could not be written to the game log " + std::string(log_name) +
         ": its reader stopped reading";
}

std::uint64_t LogWriter::abandoned_lines() const { return file_.abandoned() ? file_.lost_lines() : 0; }

}  // namespace tessaro
