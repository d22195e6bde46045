#pragma once
// Records: a type described once by `json_record(json::Tag<T>)` is written as an
// object of its fields in declared order, and read from an object (members in
// any order, unknown ones skipped) or from an array of exactly its field values.
#include "json/codec.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace json {

template <typename T>
struct Tag {};

template <typename T, typename M>
struct Field {
  std::string_view name;
  M T::*member;
  using Type = M;
};

template <typename T, typename M>
constexpr Field<T, M> field(std::string_view name, M T::*member) {
  return {name, member};
}

template <typename T, typename... Fields>
struct RecordDescription {
  std::string_view name;
  std::tuple<Fields...> fields;
  static constexpr std::size_t size = sizeof...(Fields);
};

template <typename T, typename... Fields>
constexpr RecordDescription<T, Fields...> record(std::string_view name, Fields... fields) {
  return {name, std::tuple<Fields...>(fields...)};
}

template <typename T>
concept Described = requires { json_record(Tag<T>{}); };

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <Described T>
struct Codec<T> {
  static constexpr auto description = json_record(Tag<T>{});
  static constexpr std::size_t size = decltype(description)::size;

  static std::string expected() { return "struct " + std::string(description.name); }
  static std::string array_expected() {
    return expected() + " with " + std::to_string(size) + " elements";
  }

  static void write(Writer& w, const T& value) {
    w.begin_object();
    std::apply(
        [&](const auto&... f) {
          ((w.key(f.name), Codec<typename std::decay_t<decltype(f)>::Type>::write(w, value.*(f.member))), ...);
        },
        description.fields);
    w.end_object();
  }

  static void read(Reader& r, T& value) {
    switch (r.peek()) {
      case Reader::Kind::Object: read_object(r, value); break;
      case Reader::Kind::Array: read_array(r, value); break;
      default: r.invalid_type(expected());
    }
  }

 private:
  static void read_object(Reader& r, T& value) {
    r.begin_object(expected());
    std::array<bool, size> seen{};
    std::string key;
    while (r.next_member(key)) {
      bool known = false;
      std::size_t index = 0;
      std::apply(
          [&](const auto&... f) {
            (([&] {
               if (!known && f.name == key) {
                 known = true;
                 // Refused before its value is read.
                 if (seen[index]) r.fail_at_key("duplicate field `" + key + "`");
                 seen[index] = true;
                 r.colon();
                 Codec<typename std::decay_t<decltype(f)>::Type>::read(r, value.*(f.member));
               }
               ++index;
             }()),
             ...);
          },
          description.fields);
      if (!known) {
        r.colon();
        r.skip_value();
      }
    }
    std::size_t index = 0;
    std::apply(
        [&](const auto&... f) {
          (([&] {
             using M = typename std::decay_t<decltype(f)>::Type;
             if (!seen[index]) {
               if constexpr (IsOptional<M>::value) {
                 (value.*(f.member)).reset();
               } else {
                 r.fail("missing field `" + std::string(f.name) + "`");
               }
             }
             ++index;
           }()),
           ...);
        },
        description.fields);
  }

  static void read_array(Reader& r, T& value) {
    r.begin_array(array_expected());
    std::size_t count = 0;
    std::apply(
        [&](const auto&... f) {
          (([&] {
             if (!r.next_element()) r.invalid_length(count, array_expected());
             Codec<typename std::decay_t<decltype(f)>::Type>::read(r, value.*(f.member));
             ++count;
           }()),
           ...);
        },
        description.fields);
    r.end_fixed_array();
  }
};

}  // namespace json
