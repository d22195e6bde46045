/*
 * Declares the records exchanged with strategies and binds each to its JSON form. Every struct has
 * a json_record overload that pairs its members with wire keys, and the json library's Codec uses
 * that overload to read and write it. Rules nests an Arena, and Game nests vectors of Player,
 * Robot and NitroPack plus one Ball, so their encodings nest in the same way. The defaulted
 * comparisons compare every member, so a value that is written and read back can be checked for
 * equality.
 */
#pragma once
// What a strategy receives and sends: the rules once, a view of the match per
// tick (mirrored in z for the second player), and one action per robot.
// Integer fields are 32 bits wide: they carry the low 32 bits of the model's
// 64-bit values.
#include "json/record.hpp"
#include "model/arena.hpp"
#include "model/constants.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace rovanta_model::client_view {

struct Rules {
  std::int64_t seed = 0;
  std::int32_t max_tick_count = 0;
  // Sent as a complete nested Arena record under the key "arena".
  Arena arena;
  std::int32_t team_size = 0;
  // The defaults copy the model constants, so a Rules built without overrides publishes the
  // physics the tick uses. The upper-case names serve as both member and wire names.
  double ROBOT_MIN_RADIUS = constants::robot_min_radius;
  double ROBOT_MAX_RADIUS = constants::robot_max_radius;
  double ROBOT_MAX_JUMP_SPEED = constants::robot_max_jump_speed;
  double ROBOT_ACCELERATION = constants::robot_acceleration;
  double ROBOT_NITRO_ACCELERATION = constants::robot_nitro_acceleration;
  double ROBOT_MAX_GROUND_SPEED = constants::robot_max_ground_speed;
  double ROBOT_ARENA_E = constants::robot_arena_e;
  double ROBOT_RADIUS = constants::robot_radius;
  double ROBOT_MASS = constants::robot_mass;
  // These three counts are unsigned 64-bit, like the constants they copy.
  std::uint64_t TICKS_PER_SECOND = constants::ticks_per_second;
  std::uint64_t MICROTICKS_PER_TICK = constants::microticks_per_tick;
  std::uint64_t RESET_TICKS = constants::reset_ticks;
  double BALL_ARENA_E = constants::ball_arena_e;
  double BALL_RADIUS = constants::ball_radius;
  double BALL_MASS = constants::ball_mass;
  double MIN_HIT_E = constants::min_hit_e;
  double MAX_HIT_E = constants::max_hit_e;
  double MAX_ENTITY_SPEED = constants::max_entity_speed;
  double MAX_NITRO_AMOUNT = constants::max_nitro_amount;
  double START_NITRO_AMOUNT = constants::start_nitro_amount;
  double NITRO_POINT_VELOCITY_CHANGE = constants::nitro_point_velocity_change;
  double NITRO_PACK_X = constants::nitro_pack_x;
  double NITRO_PACK_Y = constants::nitro_pack_y;
  double NITRO_PACK_Z = constants::nitro_pack_z;
  double NITRO_PACK_RADIUS = constants::nitro_pack_radius;
  double NITRO_PACK_AMOUNT = constants::nitro_pack_amount;
  std::uint64_t NITRO_PACK_RESPAWN_TICKS = constants::nitro_pack_respawn_ticks;
  // Published as a positive magnitude, 30, not as a signed acceleration.
  double GRAVITY = constants::gravity;

  bool operator==(const Rules&) const = default;
};

struct Player {
  std::int32_t id = 0;
  bool me = false;
  bool strategy_crashed = false;
  std::int32_t score = 0;

  bool operator==(const Player&) const = default;
};

struct Robot {
  std::int32_t id = 0;
  std::int32_t player_id = 0;
  bool is_teammate = false;
  double x = 0;
  double y = 0;
  double z = 0;
  double velocity_x = 0;
  double velocity_y = 0;
  double velocity_z = 0;
  double radius = 0;
  double nitro_amount = 0;
  bool touch = false;
  // Each normal component is its own std::optional, so a record can leave any of them out
  // independently of `touch`.
  std::optional<double> touch_normal_x;
  std::optional<double> touch_normal_y;
  std::optional<double> touch_normal_z;

  bool operator==(const Robot&) const = default;
};

// Unlike the model's Ball, this one carries no mass, rotation or spin: only position, velocity and
// radius reach a strategy.
struct Ball {
  double x = 0;
  double y = 0;
  double z = 0;
  double velocity_x = 0;
  double velocity_y = 0;
  double velocity_z = 0;
  double radius = 0;

  bool operator==(const Ball&) const = default;
};

struct NitroPack {
  std::int32_t id = 0;
  double x = 0;
  double y = 0;
  double z = 0;
  double radius = 0;
  double nitro_amount = 0;
  // An optional count, so a pack record may go without it.
  std::optional<std::int32_t> respawn_ticks;

  bool operator==(const NitroPack&) const = default;
};

// One player's view of one tick.
struct Game {
  std::int32_t current_tick = 0;
  std::vector<Player> players;
  std::vector<Robot> robots;
  std::vector<NitroPack> nitro_packs;
  Ball ball;

  bool operator==(const Game&) const = default;
};

// A strategy's command for one robot, not yet limited in any way.
struct Action {
  // These arrive unbounded; the model's Action::from_client zeroes numbers outside (-100000,
  // 100000) and clamps the jump speed before use.
  double target_velocity_x = 0;
  double target_velocity_y = 0;
  double target_velocity_z = 0;
  double jump_speed = 0;
  bool use_nitro = false;

  bool operator==(const Action&) const = default;
};

// Each field pairs a JSON key with a member pointer. The key, not the member name, appears on the
// wire, so renaming a member leaves the JSON unchanged while renaming a key changes what
// strategies must send and read.
constexpr auto json_record(json::Tag<Rules>) {
  using R = Rules;
  // Lists each of the 32 members once, in declaration order, the nested arena included.
  return json::record<R>(
      "Rules", json::field("seed", &R::seed), json::field("max_tick_count", &R::max_tick_count),
      json::field("arena", &R::arena), json::field("team_size", &R::team_size),
      json::field("ROBOT_MIN_RADIUS", &R::ROBOT_MIN_RADIUS), json::field("ROBOT_MAX_RADIUS", &R::ROBOT_MAX_RADIUS),
      json::field("ROBOT_MAX_JUMP_SPEED", &R::ROBOT_MAX_JUMP_SPEED),
      json::field("ROBOT_ACCELERATION", &R::ROBOT_ACCELERATION),
      json::field("ROBOT_NITRO_ACCELERATION", &R::ROBOT_NITRO_ACCELERATION),
      json::field("ROBOT_MAX_GROUND_SPEED", &R::ROBOT_MAX_GROUND_SPEED),
      json::field("ROBOT_ARENA_E", &R::ROBOT_ARENA_E), json::field("ROBOT_RADIUS", &R::ROBOT_RADIUS),
      json::field("ROBOT_MASS", &R::ROBOT_MASS), json::field("TICKS_PER_SECOND", &R::TICKS_PER_SECOND),
      json::field("MICROTICKS_PER_TICK", &R::MICROTICKS_PER_TICK), json::field("RESET_TICKS", &R::RESET_TICKS),
      json::field("BALL_ARENA_E", &R::BALL_ARENA_E), json::field("BALL_RADIUS", &R::BALL_RADIUS),
      json::field("BALL_MASS", &R::BALL_MASS), json::field("MIN_HIT_E", &R::MIN_HIT_E),
      json::field("MAX_HIT_E", &R::MAX_HIT_E), json::field("MAX_ENTITY_SPEED", &R::MAX_ENTITY_SPEED),
      json::field("MAX_NITRO_AMOUNT", &R::MAX_NITRO_AMOUNT),
      json::field("START_NITRO_AMOUNT", &R::START_NITRO_AMOUNT),
      json::field("NITRO_POINT_VELOCITY_CHANGE", &R::NITRO_POINT_VELOCITY_CHANGE),
      json::field("NITRO_PACK_X", &R::NITRO_PACK_X), json::field("NITRO_PACK_Y", &R::NITRO_PACK_Y),
      json::field("NITRO_PACK_Z", &R::NITRO_PACK_Z), json::field("NITRO_PACK_RADIUS", &R::NITRO_PACK_RADIUS),
      json::field("NITRO_PACK_AMOUNT", &R::NITRO_PACK_AMOUNT),
      json::field("NITRO_PACK_RESPAWN_TICKS", &R::NITRO_PACK_RESPAWN_TICKS), json::field("GRAVITY", &R::GRAVITY));
}

constexpr auto json_record(json::Tag<Player>) {
  // Four keys for Player's four members.
  return json::record<Player>("Player", json::field("id", &Player::id), json::field("me", &Player::me),
                              json::field("strategy_crashed", &Player::strategy_crashed),
                              json::field("score", &Player::score));
}

constexpr auto json_record(json::Tag<Robot>) {
  using R = Robot;
  // Fifteen keys, one per member of Robot, the three optional touch normals included.
  return json::record<R>(
      "Robot", json::field("id", &R::id), json::field("player_id", &R::player_id),
      json::field("is_teammate", &R::is_teammate), json::field("x", &R::x), json::field("y", &R::y),
      json::field("z", &R::z), json::field("velocity_x", &R::velocity_x), json::field("velocity_y", &R::velocity_y),
      json::field("velocity_z", &R::velocity_z), json::field("radius", &R::radius),
      json::field("nitro_amount", &R::nitro_amount), json::field("touch", &R::touch),
      json::field("touch_normal_x", &R::touch_normal_x), json::field("touch_normal_y", &R::touch_normal_y),
      json::field("touch_normal_z", &R::touch_normal_z));
}

constexpr auto json_record(json::Tag<Ball>) {
  // Seven keys for the seven members of this Ball.
  return json::record<Ball>("Ball", json::field("x", &Ball::x), json::field("y", &Ball::y),
                            json::field("z", &Ball::z), json::field("velocity_x", &Ball::velocity_x),
                            json::field("velocity_y", &Ball::velocity_y),
                            json::field("velocity_z", &Ball::velocity_z), json::field("radius", &Ball::radius));
}

constexpr auto json_record(json::Tag<NitroPack>) {
  using N = NitroPack;
  // Seven keys, one per member, respawn_ticks being the only optional one.
  return json::record<N>("NitroPack", json::field("id", &N::id), json::field("x", &N::x), json::field("y", &N::y),
                         json::field("z", &N::z), json::field("radius", &N::radius),
                         json::field("nitro_amount", &N::nitro_amount),
                         json::field("respawn_ticks", &N::respawn_ticks));
}

constexpr auto json_record(json::Tag<Game>) {
  // The players, robots and nitro_packs vectors are encoded through the element records above, and
  // ball as a nested Ball record.
  return json::record<Game>("Game", json::field("current_tick", &Game::current_tick),
                            json::field("players", &Game::players), json::field("robots", &Game::robots),
                            json::field("nitro_packs", &Game::nitro_packs), json::field("ball", &Game::ball));
}

constexpr auto json_record(json::Tag<Action>) {
  using A = Action;
  // The five keys here are the names a strategy uses in the action it sends for a robot.
  return json::record<A>("Action", json::field("target_velocity_x", &A::target_velocity_x),
                         json::field("target_velocity_y", &A::target_velocity_y),
                         json::field("target_velocity_z", &A::target_velocity_z),
                         json::field("jump_speed", &A::jump_speed), json::field("use_nitro", &A::use_nitro));
}

}  // namespace rovanta_model::client_view
