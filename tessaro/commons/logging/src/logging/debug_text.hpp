#pragma once
// Debug text of a string, as file names and error texts appear in log lines:
// in double quotes, with backslashes, quotes and control characters escaped,
// and each byte that is not part of valid UTF-8 as \xNN.
#include <string>
#include <string_view>

namespace logging {

std::string debug_quoted(std::string_view text);

// A path as messages name it: quoted, and for a relative path followed by the
// absolute one it leads to, in parentheses, since the working directory need
// not be the folder the program was started from. The absolute path shows
// bytes that are not UTF-8, and control characters, as the quoted one does.
std::string debug_path(std::string_view path);

// Appends one byte as `debug_quoted` writes it inside the quotes.
void append_debug_escaped(std::string& out, unsigned char c);

}  // namespace logging
