#pragma once
#include "geom/vec3.hpp"
#include "model/action.hpp"
#include "model/constants.hpp"

#include <cstdint>
#include <optional>

namespace rovanta_model {

struct Robot {
  std::uint64_t id = 0;
  std::uint64_t player_index = 0;
  geom::Vec3<double> position{};
  // Recomputed every micro-tick from the commanded jump speed.
  double radius = constants::robot_radius;
  geom::Vec3<double> velocity{};
  Action action;
  double mass = constants::robot_mass;
  // The arena normal while the robot touches the arena; absent while airborne.
  std::optional<geom::Vec3<double>> touch_normal;
  double nitro = 0;
  // The nitro acceleration of the last micro-tick, absent when none was applied.
  std::optional<geom::Vec3<double>> applied_nitro;

  // Not match state: the command's target velocity limited to the ground
  // speed, kept so that a command is limited once rather than in every
  // micro-tick. Valid for `command` (compared bit for bit) only.
  struct LimitedTarget {
    geom::Vec3<double> command{};
    geom::Vec3<double> limited{};
    bool valid = false;
  };
  LimitedTarget limited_target{};

  bool operator==(const Robot& other) const {
    return id == other.id && player_index == other.player_index && position == other.position &&
           radius == other.radius && velocity == other.velocity && action == other.action && mass == other.mass &&
           touch_normal == other.touch_normal && nitro == other.nitro && applied_nitro == other.applied_nitro;
  }

  // Standing on the floor at `position`, at rest, with the default command.
  static Robot make(std::uint64_t id, std::uint64_t player_index, geom::Vec3<double> position, bool nitro) {
    return Robot{
        .id = id,
        .player_index = player_index,
        .position = position,
        .radius = constants::robot_radius,
        .velocity = {0.0, 0.0, 0.0},
        .action = {},
        .mass = constants::robot_mass,
        .touch_normal = geom::Vec3<double>{0.0, 1.0, 0.0},
        .nitro = nitro ? constants::start_nitro_amount : 0.0,
        .applied_nitro = std::nullopt,
    };
  }
};

}  // namespace rovanta_model
