// Feeds arbitrary bytes to the JSON reader through the shapes a peer can send:
// a record with every kind of field, a map of records, and plain values.
// A read must end in a value or an error, never a crash; what it accepts must
// write back and read again to the same text.
// The harness calls the reader and writer directly: clang 14 cannot compile
// libstdc++'s std::expected, which json::from_string returns.
#include "json/record.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fuzz {

struct Command {
  double target_velocity_x = 0;
  double jump_speed = 0;
  bool use_nitro = false;
  std::optional<std::int32_t> id;
  std::vector<std::string> labels;
};
constexpr auto json_record(json::Tag<Command>) {
  return json::record<Command>("Command", json::field("target_velocity_x", &Command::target_velocity_x),
                               json::field("jump_speed", &Command::jump_speed),
                               json::field("use_nitro", &Command::use_nitro), json::field("id", &Command::id),
                               json::field("labels", &Command::labels));
}

template <typename T>
std::optional<T> read(std::string_view text) {
  json::Reader reader(text);
  T value{};
  try {
    json::Codec<T>::read(reader, value);
    reader.finish();
  } catch (const json::Error&) {
    return std::nullopt;
  }
  return value;
}

template <typename T>
std::string write(const T& value) {
  std::string out;
  json::Writer writer(out, json::Writer::Style::Compact);
  json::Codec<T>::write(writer, value);
  return out;
}

template <typename T>
void round_trip(std::string_view text) {
  auto value = read<T>(text);
  if (!value) return;
  const std::string written = write(*value);
  auto again = read<T>(written);
  if (!again || write(*again) != written) std::abort();
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz::round_trip<fuzz::Command>(text);
  fuzz::round_trip<std::map<std::uint32_t, fuzz::Command>>(text);
  fuzz::round_trip<std::vector<std::optional<double>>>(text);
  return 0;
}
