#include "logging/log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Recorder final : logging::Logger {
  std::vector<std::string> lines;
  bool enabled(logging::Level level) const override { return level <= logging::Level::Info; }
  void log(logging::Level level, std::string_view message) override {
    lines.push_back(std::string(logging::level_name(level)) + " " + std::string(message));
  }
  void flush() override {}
};

// One process-wide logger: every case in this file shares the recorder.
Recorder& recorder() {
  static Recorder r;
  static bool installed = [] {
    logging::set_max_level(logging::Level::Trace);
    return logging::set_logger(&r);
  }();
  EXPECT_TRUE(installed);
  r.lines.clear();
  return r;
}

TEST(LoggingFacade, FormatsAndFiltersByLoggerAndMaxLevel) {
  Recorder& r = recorder();
  logging::info("tick {} of {}", 3, 10);
  logging::debug("dropped by the logger");
  logging::set_max_level(logging::Level::Warn);
  logging::info("dropped by the maximum level");
  logging::warn("kept");
  logging::set_max_level(logging::Level::Trace);
  EXPECT_EQ(r.lines, (std::vector<std::string>{"INFO tick 3 of 10", "WARN kept"}));
}

TEST(LoggingFacade, SecondLoggerIsRefused) {
  recorder();
  Recorder other;
  EXPECT_FALSE(logging::set_logger(&other));
}

}  // namespace
