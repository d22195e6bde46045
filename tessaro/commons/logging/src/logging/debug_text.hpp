#pragma once
// Debug text of a string, as file names and error texts appear in log lines:
// in double quotes, with backslashes, quotes and control characters escaped.
#include <string>
#include <string_view>

namespace logging {

std::string debug_quoted(std::string_view text);

}  // namespace logging
