#pragma once
#include "geom/quat.hpp"
#include "geom/vec3.hpp"
#include "model/constants.hpp"

namespace rovanta_model {

struct Ball {
  geom::Vec3<double> position{};
  geom::Vec3<double> velocity{};
  double radius = constants::ball_radius;
  double mass = constants::ball_mass;
  // Only the viewers use the orientation; the spin drives it.
  geom::Quat<double> rotation = geom::Quat<double>::identity();
  geom::Vec3<double> angular_velocity{};

  // Not match state: the turn of one micro-tick for `angular_velocity`
  // (compared bit for bit), kept because the spin changes only on a bounce
  // while the turn is wanted every micro-tick. Valid for `spin` only.
  struct SpinStep {
    geom::Vec3<double> angular_velocity{};
    geom::Quat<double> turn = geom::Quat<double>::identity();
    bool turns = false;
    bool valid = false;
  };
  SpinStep spin_step{};

  bool operator==(const Ball& other) const {
    return position == other.position && velocity == other.velocity && radius == other.radius &&
           mass == other.mass && rotation == other.rotation && angular_velocity == other.angular_velocity;
  }

  // At rest at (0, height, 0), not spinning.
  static Ball at_kick_off(double height) {
    return Ball{
        .position = {0.0, height, 0.0},
        .velocity = {0.0, 0.0, 0.0},
        .radius = constants::ball_radius,
        .mass = constants::ball_mass,
        .rotation = geom::Quat<double>::identity(),
        .angular_velocity = {0.0, 0.0, 0.0},
    };
  }
};

}  // namespace rovanta_model
