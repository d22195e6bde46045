#pragma once
#include "json/number_text.hpp"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace json {

// Appends JSON tokens to a text. Commas, and in the pretty style line breaks and
// indentation, are placed by the writer; callers only say what comes next.
//
// Every game-log line is written through here, so the calls made for each value
// are defined in this header, where they fold into the record's own code.
class Writer {
 public:
  enum class Style { Compact, Pretty };

  Writer(std::string& out, Style style) : out_(out), style_(style) {}

  void null_value() {
    before_value();
    out_.append("null", 4);
  }
  void boolean(bool value) {
    before_value();
    if (value) {
      out_.append("true", 4);
    } else {
      out_.append("false", 5);
    }
  }
  void integer(std::int64_t value) { digits(value); }
  void unsigned_integer(std::uint64_t value) { digits(value); }
  // NaN and infinities as null.
  void f64(double value) {
    before_value();
    put(max_float_text, [value](char* at) { return write_f64(at, value); });
  }
  // The shortest form at f32 precision.
  void f32(float value) {
    before_value();
    put(max_float_text, [value](char* at) { return write_f32(at, value); });
  }
  void string(std::string_view value);

  void begin_object() { open('{'); }
  void key(std::string_view name);
  // The same as `key(name)` for a name that needs no escape, given as the text
  // it takes after another member, `,"name":`, and followed in memory by
  // `key_padding` more readable bytes: records make that text once, rather
  // than looking at every character of every key of every line, and it is
  // copied in whole blocks.
  static constexpr std::size_t key_padding = 16;
  void member_key(std::string_view comma_quoted_colon) {
    if (style_ == Style::Compact && depth_ > 0 && !after_key_) {
      bool& empty = level_empty(depth_ - 1);
      const std::string_view text = empty ? comma_quoted_colon.substr(1) : comma_quoted_colon;
      put(text.size() + key_padding, [text](char* at) {
        for (std::size_t done = 0; done < text.size(); done += key_padding) {
          std::memcpy(at + done, text.data() + done, key_padding);
        }
        return at + text.size();
      });
      empty = false;
    } else {
      before_value();
      out_.append(comma_quoted_colon.substr(1));
      if (style_ == Style::Pretty) out_ += ' ';
    }
    after_key_ = true;
  }
  void end_object() { close('}'); }
  void begin_array() { open('['); }
  void end_array() { close(']'); }

 private:
  void before_value() {
    if (after_key_) {
      after_key_ = false;
      return;
    }
    if (depth_ == 0) return;
    bool& empty = level_empty(depth_ - 1);
    if (style_ == Style::Pretty) {
      if (!empty) out_ += ',';
      new_line();
    } else if (!empty) {
      out_ += ',';
    }
    empty = false;
  }
  void open(char bracket) {
    before_value();
    out_ += bracket;
    if (depth_ >= inline_levels) deep_empty_.resize(depth_ - inline_levels + 1);
    level_empty(depth_) = true;
    ++depth_;
  }
  void close(char bracket) {
    --depth_;
    if (style_ == Style::Pretty && !level_empty(depth_)) new_line();
    out_ += bracket;
  }
  template <typename Integer>
  void digits(Integer value) {
    before_value();
    put(24, [value](char* at) { return std::to_chars(at, at + 24, value).ptr; });
  }
  // Appends what `fill(at)` writes, at most `most` bytes, straight into the
  // text's own room (grown by doubling), without a copy in between.
  template <typename Fill>
  void put(std::size_t most, Fill fill) {
    const std::size_t size = out_.size();
    if (out_.capacity() - size < most) out_.reserve(std::max(size + most, 2 * out_.capacity()));
    out_.resize_and_overwrite(size + most,
                              [&](char* text, std::size_t) { return static_cast<std::size_t>(fill(text + size) - text); });
  }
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
