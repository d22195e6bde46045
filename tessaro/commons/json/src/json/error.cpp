/*
 * Turns a json::Error into readable text, or into a debug form with the message quoted.
 */
#include "json/error.hpp"

#include "logging/debug_text.hpp"

#include <fmt/format.h>

namespace json {

std::string Error::display() const { return fmt::format("{} at line {} column {}", message, line, column); }

std::string Error::debug() const {
  return fmt::format("Error({}, line: {}, column: {})", logging::debug_quoted(message), line, column);
}

}  // namespace json
