#pragma once
// The program's one log sink: "LEVEL - message" lines on standard output for
// Error, Warn and Info records; Debug and Trace are dropped.
#include "logging/log.hpp"

namespace vistrel::logger {

class Logger final : public logging::Logger {
 public:
  bool enabled(logging::Level level) const override;
  void log(logging::Level level, std::string_view message) override;
  void flush() override {}
};

// Installs the sink once; a second call stops the program with
// "Failed to initialize logger".
void init();

}  // namespace vistrel::logger
