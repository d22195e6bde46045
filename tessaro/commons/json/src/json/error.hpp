#pragma once
#include <cstddef>
#include <string>

namespace json {

// A failed read: the message and where the reader stood (line from 1, column in
// bytes within the line; a fault at a character gives that character's column).
struct Error {
  std::string message;
  std::size_t line = 0;
  std::size_t column = 0;

  // "message at line L column C"
  std::string display() const;
  // Error("message", line: L, column: C)
  std::string debug() const;
};

}  // namespace json
