#pragma once
// Test support: a logger that keeps "LEVEL - message" lines for inspection.
// A process has one logger, so every test of a binary shares this capture; it
// is installed (with the maximum level Info) on first use.
#include "logging/log.hpp"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace logging_testing {

class CapturedLog final : public logging::Logger {
 public:
  bool enabled(logging::Level level) const override { return level <= logging::Level::Info; }
  void log(logging::Level level, std::string_view message) override {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::string(logging::level_name(level)) + " - " + std::string(message));
  }
  void flush() override {}

  // The lines logged since the last take, which are forgotten.
  std::vector<std::string> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(lines_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

inline CapturedLog& captured_log() {
  static CapturedLog* capture = [] {
    static CapturedLog instance;
    logging::set_logger(&instance);
    logging::set_max_level(logging::Level::Info);
    return &instance;
  }();
  return *capture;
}

}  // namespace logging_testing
