#pragma once
#include "json/error.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace json {

// A pull reader over one text. Every failure throws `json::Error`, which
// `json::from_string` turns into a value; no partial record escapes.
class Reader {
 public:
  // Records, lists, vectors and quaternions nest at most this deep in one text.
  static constexpr int max_depth = 127;

  enum class Kind { Null, Bool, Number, String, Array, Object, End, Other };

  explicit Reader(std::string_view text) : text_(text) {}

  // Skips whitespace and tells what the next value is.
  Kind peek();

  bool read_bool();
  std::int64_t read_signed(std::string_view expected, std::int64_t min, std::int64_t max);
  std::uint64_t read_unsigned(std::string_view expected, std::uint64_t max);
  // `expected` names the field type in messages ("f64", or "f32" for a float).
  double read_f64(std::string_view expected = "f64");
  std::string read_string();
  // Consumes a null when one comes next.
  bool read_null();

  // Compound values. `begin_*` checks the bracket (an invalid-type error naming
  // `expected` otherwise) and counts one nesting level.
  void begin_array(std::string_view expected);
  // Before each element: true when one follows; false after consuming "]".
  bool next_element();
  void begin_object(std::string_view expected);
  // Before each member: true with its key in `key`, the reader standing after
  // the key and the whitespace that follows it (where a duplicate or an
  // unusable key is reported); false after consuming "}". Call `colon` before
  // the member's value.
  bool next_member(std::string& key);
  void colon();
  // `next_member` and `colon` in one.
  bool next_key(std::string& key);
  // After the last field of a record read from an array: the closing bracket.
  // Anything else, a surplus element included, is "trailing characters".
  void end_fixed_array();
  // Skips one value of any shape without recursion; not counted in the depth.
  void skip_value();
  // After the whole value: only whitespace may follow.
  void finish();

  // Failures at the reader's position: the last consumed character.
  [[noreturn]] void fail(std::string message) const;
  // Failure after the key that `next_member` returned last.
  [[noreturn]] void fail_at_key(std::string message) const;
  // Failure at the next, not yet consumed, character.
  [[noreturn]] void fail_at_next(std::string message);
  // "invalid type: <what comes next>, expected <expected>".
  [[noreturn]] void invalid_type(std::string_view expected);
  // "invalid length N, expected <expected>" at the closing bracket.
  [[noreturn]] void invalid_length(std::size_t count, std::string_view expected) const;

 private:
  struct Number {
    enum class Kind { Unsigned, Signed, Float } kind;
    std::uint64_t u = 0;
    std::int64_t i = 0;
    double f = 0;
  };

  [[noreturn]] void fail_after(std::size_t end, std::string message) const;
  void skip_whitespace();
  bool at_end() const { return pos_ >= text_.size(); }
  char current() const { return text_[pos_]; }
  void enter();
  void leave() { --depth_; }
  Number parse_number();
  // A skipped number: the same syntax, but every early end is "invalid number".
  void skip_number();
  // Reads the rest of a string after its opening quote into `out`. A skipped
  // string (`out` null) has its escapes checked but not its surrogate pairs.
  void parse_string_into(std::string* out);
  void parse_ident(std::string_view rest);
  unsigned parse_hex4();
  // Consumes the next value and describes it for an invalid-type message.
  std::string describe_next();

  std::string_view text_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  bool first_in_level_ = false;
  std::size_t key_end_ = 0;
};

}  // namespace json
