#pragma once
// A strategy's debug shape, read from the JSON array it sends after "|" with its
// reply. Coordinates are those the strategy sees (mirrored in z for the second
// player); colours are 0..1 with alpha. Values are taken as they come.
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rovanta_schematic_renderer::custom_rendering {

struct Sphere {
  float x = 0, y = 0, z = 0;
  float radius = 0;
  float r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Sphere&) const = default;
};

struct Text {
  std::string text;
  bool operator==(const Text&) const = default;
};

struct Line {
  float x1 = 0, y1 = 0, z1 = 0;
  float x2 = 0, y2 = 0, z2 = 0;
  float width = 0;
  float r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Line&) const = default;
};

using Custom = std::variant<Sphere, Text, Line>;

// Arrays and objects nest at most this deep in a debug text, the outer array
// counted as the first level.
inline constexpr std::size_t max_depth = 128;

struct CustomList {
  // The first records of the text, at most as many as were asked for.
  std::vector<Custom> records;
  // Every record of the text, kept or not.
  std::size_t total = 0;
};

// Reads a whole debug text: one JSON array of records, then only whitespace.
// Nothing when the text is not exactly that. Records after the first `keep`
// are checked like the others but not stored, so a huge text costs memory
// only for what is kept.
std::optional<CustomList> read_customs(std::string_view text,
                                       std::size_t keep = std::numeric_limits<std::size_t>::max());

}  // namespace rovanta_schematic_renderer::custom_rendering
