#pragma once
// The JSON text form of every record this system writes or reads: compact lines
// for the game log and the strategy protocol, a pretty form for settings files.
//
// A record is described once, next to its type, by an ADL-visible function:
//
//   constexpr auto json_record(json::Tag<Hit>) {
//     return json::record<Hit>("Hit", json::field("robot_id", &Hit::robot_id),
//                                     json::field("ball", &Hit::ball));
//   }
//
// That description drives the compact writer, the pretty writer and both read
// forms (object and array). Values of other types go through `json::Codec<T>`,
// which a type may specialise (see codec.hpp for the built-in ones).
#include "json/codec.hpp"
#include "json/error.hpp"
#include "json/reader.hpp"
#include "json/record.hpp"
#include "json/writer.hpp"

#include <expected>
#include <string>
#include <string_view>

namespace json {

// The compact form: no whitespace, no line end.
template <typename T>
void write(std::string& out, const T& value) {
  Writer writer(out, Writer::Style::Compact);
  Codec<T>::write(writer, value);
}

template <typename T>
std::string to_string(const T& value) {
  std::string out;
  write(out, value);
  return out;
}

// The pretty form: one member per line, two spaces per level, no final line end.
template <typename T>
std::string to_pretty_string(const T& value) {
  std::string out;
  Writer writer(out, Writer::Style::Pretty);
  Codec<T>::write(writer, value);
  return out;
}

// Reads a whole text: one value, then only whitespace.
template <typename T>
std::expected<T, Error> from_string(std::string_view text) {
  Reader reader(text);
  T value{};
  try {
    Codec<T>::read(reader, value);
    reader.finish();
  } catch (const Error& error) {
    return std::unexpected(error);
  }
  return value;
}

}  // namespace json
