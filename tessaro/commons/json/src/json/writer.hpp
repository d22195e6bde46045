#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace json {

// Appends JSON tokens to a text. Commas, and in the pretty style line breaks and
// indentation, are placed by the writer; callers only say what comes next.
class Writer {
 public:
  enum class Style { Compact, Pretty };

  Writer(std::string& out, Style style) : out_(out), style_(style) {}

  void null_value();
  void boolean(bool value);
  void integer(std::int64_t value);
  void unsigned_integer(std::uint64_t value);
  void f64(double value);  // NaN and infinities as null
  void f32(float value);   // shortest form at f32 precision
  void string(std::string_view value);

  void begin_object();
  void key(std::string_view name);
  void end_object();
  void begin_array();
  void end_array();

 private:
  void before_value();
  void open(char bracket);
  void close(char bracket);
  void new_line();
  void quoted(std::string_view value);

  // Whether the open object or array at each level has no value yet. Records
  // nest a few levels deep: those levels live here, without allocation.
  static constexpr std::size_t inline_levels = 32;
  bool& level_empty(std::size_t level) {
    return level < inline_levels ? inline_empty_[level] : deep_empty_[level - inline_levels].empty;
  }

  std::string& out_;
  Style style_;
  std::size_t depth_ = 0;
  bool inline_empty_[inline_levels] = {};
  struct Flag {
    bool empty;
  };
  std::vector<Flag> deep_empty_;
  bool after_key_ = false;
};

}  // namespace json
