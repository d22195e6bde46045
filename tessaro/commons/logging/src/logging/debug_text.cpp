#include "logging/debug_text.hpp"

#include <fmt/format.h>

#include <filesystem>

namespace logging {

void append_debug_escaped(std::string& out, unsigned char c) {
  switch (c) {
    case '"': out += "\\\""; break;
    case '\\': out += "\\\\"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    case '\0': out += "\\0"; break;
    default:
      if (c < 0x20 || c == 0x7f) {
        out += fmt::format("\\u{{{:x}}}", c);
      } else {
        out += static_cast<char>(c);
      }
  }
}

std::string debug_quoted(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) append_debug_escaped(out, c);
  out += '"';
  return out;
}

std::string debug_path(std::string_view path) {
  std::string name = debug_quoted(path);
  if (!path.empty() && path.front() != '/') {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(std::filesystem::path(path), error);
    if (!error) name += " (" + absolute.lexically_normal().string() + ")";
  }
  return name;
}

}  // namespace logging
