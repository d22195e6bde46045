#pragma once
// The playing volume: a box with rounded edges and corners and one goal cut into
// each end wall. Every wall contact is computed from these eleven numbers.
#include "json/record.hpp"

#include <cstddef>
#include <expected>
#include <string>

namespace rovanta_model::client_view {

struct Arena {
  double width = 0;
  double height = 0;
  double depth = 0;
  double bottom_radius = 0;
  double top_radius = 0;
  double corner_radius = 0;
  double goal_top_radius = 0;
  double goal_width = 0;
  double goal_height = 0;
  double goal_depth = 0;
  double goal_side_radius = 0;

  bool operator==(const Arena&) const = default;
};

constexpr auto json_record(json::Tag<Arena>) {
  return json::record<Arena>(
      "Arena", json::field("width", &Arena::width), json::field("height", &Arena::height),
      json::field("depth", &Arena::depth), json::field("bottom_radius", &Arena::bottom_radius),
      json::field("top_radius", &Arena::top_radius), json::field("corner_radius", &Arena::corner_radius),
      json::field("goal_top_radius", &Arena::goal_top_radius), json::field("goal_width", &Arena::goal_width),
      json::field("goal_height", &Arena::goal_height), json::field("goal_depth", &Arena::goal_depth),
      json::field("goal_side_radius", &Arena::goal_side_radius));
}

// The built-in arena: 60 x 20 x 80 with goals 30 wide, 10 high, 10 deep.
Arena default_arena();

// Every arena length lies in this range: within it the distance field's
// squares and sums stay finite and far above the 1e-5 threshold of its guards.
inline constexpr double min_arena_length = 0.001;
inline constexpr double max_arena_length = 1000000.0;
// "arena.json" is a few hundred bytes; a larger file is refused unread.
inline constexpr std::size_t max_arena_file_bytes = 1 << 20;

// Whether the distance field can serve this arena: every value within
// [min_arena_length, max_arena_length], the goal's rounded back corners using the floor's radius, the goal
// fitting into the end wall, the corner roundings fitting into the box. The
// error names the offending field.
std::expected<void, std::string> check_arena(const Arena& arena);

// The arena of a match from the file at `path`: the built-in arena when the
// file cannot be opened; the file's record when it holds exactly one valid
// arena; otherwise the reader's or the check's description of the fault.
std::expected<Arena, std::string> load_arena(const std::string& path);

// The arena of a new match: "arena.json" in the working directory, else the
// built-in one. A file that opens but is bad stops the program.
Arena arena_for_new_match();

}  // namespace rovanta_model::client_view
