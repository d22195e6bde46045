#pragma once
// How one value of a type is written and read. Specialise `json::Codec<T>` for
// a type with a JSON form of its own; records use `json_record` (record.hpp).
#include "json/reader.hpp"
#include "json/writer.hpp"

#include "logging/debug_text.hpp"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace json {

template <typename T, typename Enable = void>
struct Codec;

template <>
struct Codec<bool> {
  static void write(Writer& w, bool v) { w.boolean(v); }
  static void read(Reader& r, bool& v) { v = r.read_bool(); }
};

// What an integer field is called in messages (unsigned 64-bit fields are
// "usize"), whichever spelling of the type a record uses.
template <typename T>
constexpr std::string_view integer_name() {
  constexpr std::size_t bits = sizeof(T) * 8;
  if constexpr (std::is_signed_v<T>) {
    if constexpr (bits == 8) return "i8";
    else if constexpr (bits == 16) return "i16";
    else if constexpr (bits == 32) return "i32";
    else return "i64";
  } else {
    if constexpr (bits == 8) return "u8";
    else if constexpr (bits == 16) return "u16";
    else if constexpr (bits == 32) return "u32";
    else return "usize";
  }
}

template <typename T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void write(Writer& w, T v) {
    if constexpr (std::is_signed_v<T>) {
      w.integer(static_cast<std::int64_t>(v));
    } else {
      w.unsigned_integer(static_cast<std::uint64_t>(v));
    }
  }
  static void read(Reader& r, T& v) {
    if constexpr (std::is_signed_v<T>) {
      v = static_cast<T>(r.read_signed(integer_name<T>(), std::numeric_limits<T>::min(),
                                       std::numeric_limits<T>::max()));
    } else {
      v = static_cast<T>(r.read_unsigned(integer_name<T>(), std::numeric_limits<T>::max()));
    }
  }
};

template <>
struct Codec<double> {
  static void write(Writer& w, double v) { w.f64(v); }
  static void read(Reader& r, double& v) { v = r.read_f64(); }
};

template <>
struct Codec<float> {
  static void write(Writer& w, float v) { w.f32(v); }
  static void read(Reader& r, float& v) { v = static_cast<float>(r.read_f64("f32")); }
};

template <>
struct Codec<std::string> {
  static void write(Writer& w, const std::string& v) { w.string(v); }
  static void read(Reader& r, std::string& v) { v = r.read_string(); }
};

template <typename T>
struct Codec<std::optional<T>> {
  static void write(Writer& w, const std::optional<T>& v) {
    if (v) {
      Codec<T>::write(w, *v);
    } else {
      w.null_value();
    }
  }
  static void read(Reader& r, std::optional<T>& v) {
    if (r.read_null()) {
      v.reset();
      return;
    }
    T value{};
    Codec<T>::read(r, value);
    v = std::move(value);
  }
};

template <typename T>
struct Codec<std::vector<T>> {
  static void write(Writer& w, const std::vector<T>& v) {
    w.begin_array();
    for (const T& element : v) Codec<T>::write(w, element);
    w.end_array();
  }
  static void read(Reader& r, std::vector<T>& v) {
    v.clear();
    r.begin_array("a sequence");
    while (r.next_element()) {
      Codec<T>::read(r, v.emplace_back());
    }
  }
};

// Maps are objects; integer keys are written as strings of their digits.
template <typename K, typename V>
struct Codec<std::map<K, V>> {
  static void write(Writer& w, const std::map<K, V>& m) {
    w.begin_object();
    for (const auto& [key, value] : m) {
      if constexpr (std::is_integral_v<K>) {
        w.key(std::to_string(key));
      } else {
        w.key(key);
      }
      Codec<V>::write(w, value);
    }
    w.end_object();
  }
  static void read(Reader& r, std::map<K, V>& m) {
    m.clear();
    r.begin_object("a map");
    std::string key;
    while (r.next_member(key)) {
      K parsed{};
      if constexpr (std::is_integral_v<K>) {
        // Decimal digits with an optional sign, as an integer's own text
        // parser takes them; anything else is a string where a number belongs.
        std::string_view digits = key;
        if (digits.starts_with('+') && !digits.substr(1).starts_with('-')) digits.remove_prefix(1);
        const char* last = digits.data() + digits.size();
        const auto [end, ec] = std::from_chars(digits.data(), last, parsed);
        if (ec != std::errc{} || end != last) {
          r.fail_at_key("invalid type: string " + logging::debug_quoted(key) + ", expected " +
                        std::string(integer_name<K>()));
        }
      } else {
        parsed = key;
      }
      r.colon();
      Codec<V>::read(r, m[parsed]);
    }
  }
};

}  // namespace json
