/*
 * Keeps one installed logger and a maximum level in atomics; `enabled` lets a record through only
 * when a logger is installed, its level is within the maximum, and the logger itself accepts it.
 */
#include "logging/log.hpp"

#include <atomic>

namespace logging {
namespace {
std::atomic<Logger*> installed{nullptr};
// Starts one below Error, the lowest level value, so every level fails the check until
// `set_max_level` is called.
std::atomic<int> max_level_value{static_cast<int>(Level::Error) - 1};
}  // namespace

std::string_view level_name(Level level) {
  switch (level) {
    case Level::Error: return "ERROR";
    case Level::Warn: return "WARN";
    case Level::Info: return "INFO";
    case Level::Debug: return "DEBUG";
    case Level::Trace: return "TRACE";
  }
  return "UNKNOWN";
}

bool set_logger(Logger* logger) {
  Logger* expected = nullptr;
  // Succeeds only from null, so the first logger stays installed for the rest of the process.
  return installed.compare_exchange_strong(expected, logger);
}

void set_max_level(Level level) { max_level_value.store(static_cast<int>(level)); }

Level max_level() { return static_cast<Level>(max_level_value.load()); }

bool enabled(Level level) {
  Logger* logger = installed.load();
  return logger != nullptr && static_cast<int>(level) <= max_level_value.load() && logger->enabled(level);
}

void log(Level level, std::string_view message) {
  if (!enabled(level)) return;
  // `enabled` saw a logger, and it cannot be uninstalled, so this load is non-null.
  installed.load()->log(level, message);
}

}  // namespace logging
