/*
 * Plain value types for the picture of a tick, each with a defaulted equality. Each has a
 * json_record that binds a key name to each member, so one description serves both writing the
 * game log and reading it back. Unlike the model's Robot, this Robot holds no action, mass or
 * cached target, only what a viewer draws.
 */
#pragma once
// The picture of one tick as the viewers draw it and the game log keeps it: the
// arena's own frame, nothing mirrored, 64-bit integers.
#include "geom/quat.hpp"
#include "geom/vec3.hpp"
#include "json/record.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rovanta_model::render_view {

struct Robot {
  std::uint64_t id = 0;
  std::uint64_t player_index = 0;
  geom::Vec3<double> position{};
  geom::Vec3<double> velocity{};
  double radius = 0;
  double nitro = 0;
  std::optional<geom::Vec3<double>> last_touch;
  std::optional<geom::Vec3<double>> applied_nitro;

  bool operator==(const Robot&) const = default;
};

struct Ball {
  geom::Vec3<double> position{};
  geom::Vec3<double> velocity{};
  double radius = 0;
  // Starts as the identity rotation, not a zero quaternion.
  geom::Quat<double> rotation = geom::Quat<double>::identity();

  bool operator==(const Ball&) const = default;
};

struct NitroPack {
  geom::Vec3<double> position{};
  double radius = 0;
  double nitro_amount = 0;
  // Ticks until the pack returns; absent while the pack is available, as in the model's pack.
  std::optional<std::uint64_t> respawn_ticks;

  bool operator==(const NitroPack&) const = default;
};

// A collision flash: where, how it drifts, and how long it shows (seconds).
struct Hit {
  // Absent for robot-against-robot hits and for any owner index other than 0 or 1.
  std::optional<std::uint64_t> player_index;
  geom::Vec3<double> position{};
  geom::Vec3<double> velocity{};
  // Seconds the flash shows; collide records one only above the minimum life and caps it at the
  // maximum.
  double life = 0;

  bool operator==(const Hit&) const = default;
};

struct Game {
  std::uint64_t current_tick = 0;
  std::uint64_t ticks_per_second = 0;
  std::optional<std::vector<std::string>> names;
  std::vector<std::uint64_t> scores;
  std::vector<Robot> robots;
  std::vector<NitroPack> nitro_packs;
  std::vector<Hit> hits;
  Ball ball;
  // Signed and optional: the ticks left in a goal pause, absent outside one.
  std::optional<std::int64_t> reset_ticks;

  bool operator==(const Game&) const = default;
};

// The key strings are what the log holds for each member, so changing one changes the format the
// log is written and read in.
constexpr auto json_record(json::Tag<Robot>) {
  using R = Robot;
  return json::record<R>("Robot", json::field("id", &R::id), json::field("player_index", &R::player_index),
                         json::field("position", &R::position), json::field("velocity", &R::velocity),
                         json::field("radius", &R::radius), json::field("nitro", &R::nitro),
                         json::field("last_touch", &R::last_touch), json::field("applied_nitro", &R::applied_nitro));
}

constexpr auto json_record(json::Tag<Ball>) {
  return json::record<Ball>("Ball", json::field("position", &Ball::position),
                            json::field("velocity", &Ball::velocity), json::field("radius", &Ball::radius),
                            json::field("rotation", &Ball::rotation));
}

constexpr auto json_record(json::Tag<NitroPack>) {
  using N = NitroPack;
  return json::record<N>("NitroPack", json::field("position", &N::position), json::field("radius", &N::radius),
                         json::field("nitro_amount", &N::nitro_amount),
                         json::field("respawn_ticks", &N::respawn_ticks));
}

constexpr auto json_record(json::Tag<Hit>) {
  return json::record<Hit>("Hit", json::field("player_index", &Hit::player_index),
                           json::field("position", &Hit::position), json::field("velocity", &Hit::velocity),
                           json::field("life", &Hit::life));
}

// Each of the nine Game members appears once, so every member the defaulted equality compares is
// also written.
constexpr auto json_record(json::Tag<Game>) {
  using G = Game;
  return json::record<G>("Game", json::field("current_tick", &G::current_tick),
                         json::field("ticks_per_second", &G::ticks_per_second), json::field("names", &G::names),
                         json::field("scores", &G::scores), json::field("robots", &G::robots),
                         json::field("nitro_packs", &G::nitro_packs), json::field("hits", &G::hits),
                         json::field("ball", &G::ball), json::field("reset_ticks", &G::reset_ticks));
}

}  // namespace rovanta_model::render_view
