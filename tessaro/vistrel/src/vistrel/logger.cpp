/*
 * Writes each enabled record as one "LEVEL - message" line on stdout, and installs one static
 * instance as the process logger.
 */
#include "vistrel/logger.hpp"

#include "logging/fatal.hpp"

#include <cstdio>
#include <string>

namespace vistrel::logger {

// Error, Warn and Info pass; Debug and Trace compare greater.
bool Logger::enabled(logging::Level level) const { return level <= logging::Level::Info; }

void Logger::log(logging::Level level, std::string_view message) {
  if (!enabled(level)) return;
  std::string line(logging::level_name(level));
  line += " - ";
  line += message;
  line += '\n';
  // One write per record: lines from several threads never interleave.
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

void init() {
  // Static, so the pointer handed to set_logger stays valid for the rest of the program.
  static Logger instance;
  if (!logging::set_logger(&instance)) logging::fatal("Failed to initialize logger");
  logging::set_max_level(logging::Level::Info);
}

}  // namespace vistrel::logger
