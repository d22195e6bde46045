#pragma once
// Shared helpers of the framework tests: a scratch folder, whole-file reads and
// a logger that keeps its records for inspection.
#include "logging/log.hpp"
#include "prelude/file.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

class CapturingLogger final : public logging::Logger {
 public:
  bool enabled(logging::Level level) const override { return level <= logging::Level::Info; }
  void log(logging::Level level, std::string_view message) override {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::string(logging::level_name(level)) + " - " + std::string(message));
  }
  void flush() override {}
  std::vector<std::string> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(lines_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

// The process-wide capturing logger, installed on first use.
inline CapturingLogger& captured_log() {
  static CapturingLogger* logger = [] {
    static CapturingLogger instance;
    logging::set_logger(&instance);
    logging::set_max_level(logging::Level::Info);
    return &instance;
  }();
  return *logger;
}

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::vector<std::string> read_lines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::istringstream in(read_file(path));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A fresh folder per test, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "tessaro-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                       std::to_string(::getpid());
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  prelude::File create(const std::string& name) const { return *prelude::File::create((path_ / name).string()); }

 private:
  std::filesystem::path path_;
};

}  // namespace test_support
