#include "logging/debug_text.hpp"

#include "utf8/utf8.hpp"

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

namespace {

// Valid UTF-8 as it is, each byte of an invalid sequence as \xNN, so that a
// name that is not UTF-8 shows its own bytes rather than a replacement
// character. Inside quotes the quote and backslash are escaped too.
void append_shown(std::string& out, std::string_view text, bool quoted) {
  while (!text.empty()) {
    const utf8::Decoded decoded = utf8::decode_first(text);
    const auto first = static_cast<unsigned char>(text.front());
    if (!decoded.valid) {
      for (std::size_t i = 0; i < decoded.length; ++i) {
        out += fmt::format("\\x{:02x}", static_cast<unsigned char>(text[i]));
      }
    } else if (decoded.length > 1 || (!quoted && (first == '"' || first == '\\'))) {
      out.append(text.substr(0, decoded.length));
    } else {
      append_debug_escaped(out, first);
    }
    text.remove_prefix(decoded.length);
  }
}

}  // namespace

std::string debug_quoted(std::string_view text) {
  std::string out = "\"";
  append_shown(out, text, true);
  out += '"';
  return out;
}

std::string debug_path(std::string_view path) {
  std::string name = debug_quoted(path);
  if (!path.empty() && path.front() != '/') {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(std::filesystem::path(path), error);
    if (!error) {
      name += " (";
      append_shown(name, absolute.lexically_normal().string(), false);
      name += ")";
    }
  }
  return name;
}

}  // namespace logging
