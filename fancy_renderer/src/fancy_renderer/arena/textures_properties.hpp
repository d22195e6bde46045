#pragma once
// How often each arena surface repeats its texture, in arena units along the
// first and second texture axis: built-in, or read from "textures.json".
#include "geom/vec2.hpp"
#include "json/record.hpp"

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace rovanta_fancy_renderer::arena {

struct ArenaTexturesProperties {
  geom::Vec2<float> ground_texture_scale{16.0f, 16.0f};
  geom::Vec2<float> bottom_corner_texture_scale{8.0f, 1.0f};
  geom::Vec2<float> top_corner_texture_scale{20.1f, 1.0f};
  geom::Vec2<float> goal_outline_texture_scale{8.0f, 1.0f};
  geom::Vec2<float> ceiling_texture_scale{43.0f, 43.0f};
  geom::Vec2<float> wall_texture_scale{6.0f, 4.0f};
  geom::Vec2<float> goal_ceiling_texture_scale{6.0f, 4.0f};
  geom::Vec2<float> goal_wall_texture_scale{6.0f, 4.0f};

  static ArenaTexturesProperties defaults() { return {}; }

  bool operator==(const ArenaTexturesProperties&) const = default;
};

constexpr auto json_record(json::Tag<ArenaTexturesProperties>) {
  using P = ArenaTexturesProperties;
  return json::record<P>("ArenaTexturesProperties", json::field("ground_texture_scale", &P::ground_texture_scale),
                         json::field("bottom_corner_texture_scale", &P::bottom_corner_texture_scale),
                         json::field("top_corner_texture_scale", &P::top_corner_texture_scale),
                         json::field("goal_outline_texture_scale", &P::goal_outline_texture_scale),
                         json::field("ceiling_texture_scale", &P::ceiling_texture_scale),
                         json::field("wall_texture_scale", &P::wall_texture_scale),
                         json::field("goal_ceiling_texture_scale", &P::goal_ceiling_texture_scale),
                         json::field("goal_wall_texture_scale", &P::goal_wall_texture_scale));
}

inline constexpr std::string_view textures_file_name = "textures.json";

// The whole text as the record (all eight members, nothing but white space
// after it). Every scale must be finite and above 0: the shader divides by it
// and the arena counts repeats with it. The error names the member.
std::expected<ArenaTexturesProperties, std::string> read_textures_properties(std::string_view text);

// The file is a few hundred bytes; a larger one is refused unread.
inline constexpr std::size_t max_textures_file_bytes = 1 << 20;

// The defaults when the file cannot be opened; otherwise the file read as
// above, its error prefixed with the file's name. Only a regular file is read:
// a pipe would hold the view's construction until some writer came.
std::expected<ArenaTexturesProperties, std::string> load_textures_properties(const std::string& path);

}  // namespace rovanta_fancy_renderer::arena
