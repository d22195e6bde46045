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

  bool operator==(const Ball&) const = default;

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
