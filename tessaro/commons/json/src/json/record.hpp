#pragma once
// Records: a type described once by `json_record(json::Tag<T>)` is written as an
// object of its fields in declared order, and read from an object (members in
// any order, unknown ones skipped) or from an array of exactly its field values.
#include "json/codec.hpp"

#include "fields/fields.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace json {

template <typename T>
struct Tag {};

// A JSON record is a field description whose names are the object keys.
template <typename T, typename M>
using Field = fields::Field<T, M>;

template <typename T, typename... Fields>
using RecordDescription = fields::Description<T, Fields...>;

template <typename T, typename M>
constexpr Field<T, M> field(std::string_view name, M T::*member) {
  return fields::field(name, member);
}

// `name` is the record's name in error texts ("struct Hit").
template <typename T, typename... Fields>
constexpr RecordDescription<T, Fields...> record(std::string_view name, Fields... described) {
  return fields::describe<T>(name, described...);
}

namespace detail {

constexpr bool needs_escape(std::string_view name) {
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\') return true;
  }
  return false;
}

// Each field's key as a compact member after another, `,"name":`, made once
// for the record type, with the padding the writer copies keys with.
template <std::size_t Bytes, std::size_t Count>
struct MemberKeys {
  std::array<char, Bytes + Writer::key_padding> text{};
  std::array<std::size_t, Count + 1> start{};

  constexpr std::string_view operator[](std::size_t index) const {
    return {text.data() + start[index], start[index + 1] - start[index]};
  }
};

template <typename D>
constexpr std::size_t member_key_bytes(const D& description) {
  std::size_t bytes = 0;
  fields::for_each_field(description, [&](const auto& f) { bytes += f.name.size() + 4; });
  return bytes;
}

template <std::size_t Bytes, typename D>
constexpr auto member_keys(const D& description) {
  MemberKeys<Bytes, D::size> keys;
  std::size_t at = 0;
  std::size_t index = 0;
  fields::for_each_field(description, [&](const auto& f) {
    keys.start[index++] = at;
    keys.text[at++] = ',';
    keys.text[at++] = '"';
    for (const char c : f.name) keys.text[at++] = c;
    keys.text[at++] = '"';
    keys.text[at++] = ':';
  });
  keys.start[index] = at;
  return keys;
}

}  // namespace detail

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
  static constexpr auto member_keys = detail::member_keys<detail::member_key_bytes(description)>(description);

  static std::string expected() { return "struct " + std::string(description.name); }
  static std::string array_expected() {
    return expected() + " with " + std::to_string(size) + " elements";
  }

  static void write(Writer& w, const T& value) {
    w.begin_object();
    fields::for_each_field_indexed(description, [&](const auto& f, auto index) {
      // A name that needs an escape goes the long way, escaped.
      if constexpr (detail::needs_escape(std::get<index>(description.fields).name)) {
        w.key(f.name);
      } else {
        w.member_key(member_keys[index]);
      }
      Codec<typename std::decay_t<decltype(f)>::Type>::write(w, value.*(f.member));
    });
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
      fields::for_each_field_indexed(description, [&](const auto& f, std::size_t index) {
        if (known || f.name != key) return;
        known = true;
        // Refused before its value is read.
        if (seen[index]) r.fail_at_key("duplicate field `" + key + "`");
        seen[index] = true;
        r.colon();
        Codec<typename std::decay_t<decltype(f)>::Type>::read(r, value.*(f.member));
      });
      if (!known) {
        r.colon();
        r.skip_value();
      }
    }
    fields::for_each_field_indexed(description, [&](const auto& f, std::size_t index) {
      using M = typename std::decay_t<decltype(f)>::Type;
      if (seen[index]) return;
      if constexpr (IsOptional<M>::value) {
        (value.*(f.member)).reset();
      } else {
        r.fail("missing field `" + std::string(f.name) + "`");
      }
    });
  }

  static void read_array(Reader& r, T& value) {
    r.begin_array(array_expected());
    fields::for_each_field_indexed(description, [&](const auto& f, std::size_t count) {
      if (!r.next_element()) r.invalid_length(count, array_expected());
      Codec<typename std::decay_t<decltype(f)>::Type>::read(r, value.*(f.member));
    });
    r.end_fixed_array();
  }
};

}  // namespace json
