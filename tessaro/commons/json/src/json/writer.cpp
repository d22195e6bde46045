/*
 * Out-of-line parts of Writer: quoting and escaping strings, writing an escaped key, and the line
 * breaks of the pretty style, two spaces for each open level.
 */
#include "json/writer.hpp"

namespace json {

void Writer::new_line() {
  out_ += '\n';
  out_.append(depth_ * 2, ' ');
}

void Writer::string(std::string_view value) {
  before_value();
  quoted(value);
}

void Writer::quoted(std::string_view value) {
  static constexpr char hex[] = "0123456789abcdef";
  out_ += '"';
  // Runs that need no escape (names, most texts) are copied whole.
  std::size_t start = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto c = static_cast<unsigned char>(value[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out_.append(value.data() + start, i - start);
    start = i + 1;
    switch (c) {
      case '"': out_ += "\\\""; break;
      case '\\': out_ += "\\\\"; break;
      case '\b': out_ += "\\b"; break;
      case '\t': out_ += "\\t"; break;
      case '\n': out_ += "\\n"; break;
      case '\f': out_ += "\\f"; break;
      case '\r': out_ += "\\r"; break;
      default:
        out_ += "\\u00";
        out_ += hex[c >> 4];
        out_ += hex[c & 15];
    }
  }
  out_.append(value.data() + start, value.size() - start);
  out_ += '"';
}

void Writer::key(std::string_view name) {
  before_value();
  quoted(name);
  if (style_ == Style::Pretty) {
    out_ += ": ";
  } else {
    out_ += ':';
  }
  // The flag makes the next value's before_value add neither a comma nor a line break.
  after_key_ = true;
}

}  // namespace json
