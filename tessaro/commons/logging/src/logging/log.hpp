#pragma once
// The process-wide logging facade: leveled records, one installed logger and a
// maximum level. Until a logger is installed every record is dropped.
#include <fmt/format.h>

#include <string_view>

namespace logging {

enum class Level { Error = 1, Warn, Info, Debug, Trace };

std::string_view level_name(Level level);

class Logger {
 public:
  virtual ~Logger() = default;
  virtual bool enabled(Level level) const = 0;
  virtual void log(Level level, std::string_view message) = 0;
  virtual void flush() = 0;
};

// Installs the process-wide logger; false when one is installed already.
bool set_logger(Logger* logger);
void set_max_level(Level level);
Level max_level();
bool enabled(Level level);
void log(Level level, std::string_view message);

template <typename... Args>
void log(Level level, fmt::format_string<Args...> format, Args&&... args) {
  if (enabled(level)) log(level, std::string_view(fmt::format(format, std::forward<Args>(args)...)));
}

template <typename... Args>
void error(fmt::format_string<Args...> format, Args&&... args) {
  log(Level::Error, format, std::forward<Args>(args)...);
}
template <typename... Args>
void warn(fmt::format_string<Args...> format, Args&&... args) {
  log(Level::Warn, format, std::forward<Args>(args)...);
}
template <typename... Args>
void info(fmt::format_string<Args...> format, Args&&... args) {
  log(Level::Info, format, std::forward<Args>(args)...);
}
template <typename... Args>
void debug(fmt::format_string<Args...> format, Args&&... args) {
  log(Level::Debug, format, std::forward<Args>(args)...);
}
template <typename... Args>
void trace(fmt::format_string<Args...> format, Args&&... args) {
  log(Level::Trace, format, std::forward<Args>(args)...);
}

}  // namespace logging
