#include "json/error.hpp"

#include <fmt/format.h>

namespace json {

std::string Error::display() const { return fmt::format("{} at line {} column {}", message, line, column); }

std::string Error::debug() const {
  std::string quoted = "\"";
  for (char c : message) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return fmt::format("Error({}, line: {}, column: {})", quoted, line, column);
}

}  // namespace json
