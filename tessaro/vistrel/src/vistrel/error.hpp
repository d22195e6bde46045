#pragma once
// The engine's recoverable error: a message with an optional cause, as asset,
// font and shader failures are reported to the code that started them.
#include <optional>
#include <string>
#include <utility>

namespace vistrel {

struct Error {
  std::string message;
  std::optional<std::string> cause;

  Error() = default;
  explicit Error(std::string message_text) : message(std::move(message_text)) {}
  Error(std::string message_text, std::string cause_text)
      : message(std::move(message_text)), cause(std::move(cause_text)) {}

  // "message" or "message: cause".
  std::string display() const { return cause ? message + ": " + *cause : message; }
};

// Stops the program with the error's message and cause; for start-up code that
// cannot go on without the thing that failed.
[[noreturn]] void fatal_error(const Error& error);

}  // namespace vistrel
