#pragma once
// Debug text of a string, as file names and error texts appear in log lines:
// in double quotes, with backslashes, quotes and control characters escaped.
#include <string>
#include <string_view>

namespace logging {

std::string debug_quoted(std::string_view text);

// Appends one byte as `debug_quoted` writes it inside the quotes.
void append_debug_escaped(std::string& out, unsigned char c);

}  // namespace logging
