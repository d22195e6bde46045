#include "json/writer.hpp"

#include "json/number_text.hpp"

#include <charconv>

namespace json {

void Writer::new_line() {
  out_ += '\n';
  out_.append(depth_ * 2, ' ');
}

void Writer::before_value() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (depth_ == 0) return;
  bool& empty = level_empty(depth_ - 1);
  if (!empty) out_ += ',';
  empty = false;
  if (style_ == Style::Pretty) new_line();
}

void Writer::open(char bracket) {
  before_value();
  out_ += bracket;
  if (depth_ >= inline_levels) deep_empty_.resize(depth_ - inline_levels + 1);
  level_empty(depth_) = true;
  ++depth_;
}

void Writer::close(char bracket) {
  --depth_;
  const bool empty = level_empty(depth_);
  if (style_ == Style::Pretty && !empty) new_line();
  out_ += bracket;
}

void Writer::null_value() {
  before_value();
  out_ += "null";
}

void Writer::boolean(bool value) {
  before_value();
  out_ += value ? "true" : "false";
}

void Writer::integer(std::int64_t value) {
  before_value();
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out_.append(buffer, end);
}

void Writer::unsigned_integer(std::uint64_t value) {
  before_value();
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out_.append(buffer, end);
}

void Writer::f64(double value) {
  before_value();
  append_f64(out_, value);
}

void Writer::f32(float value) {
  before_value();
  append_f32(out_, value);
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

void Writer::begin_object() { open('{'); }

void Writer::key(std::string_view name) {
  before_value();
  quoted(name);
  if (style_ == Style::Pretty) {
    out_ += ": ";
  } else {
    out_ += ':';
  }
  after_key_ = true;
}

void Writer::end_object() { close('}'); }

void Writer::begin_array() { open('['); }

void Writer::end_array() { close(']'); }

}  // namespace json
