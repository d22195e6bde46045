#pragma once
#include "geom/vec3.hpp"
#include "model/constants.hpp"

#include <cstdint>
#include <optional>

namespace rovanta_model {

struct NitroPack {
  geom::Vec3<double> position{};
  double radius = constants::nitro_pack_radius;
  double nitro_amount = constants::nitro_pack_amount;
  // Ticks until the pack is available again; absent while it is available.
  std::optional<std::uint64_t> respawn_ticks;
  std::uint64_t respawn_period = constants::nitro_pack_respawn_ticks;

  bool operator==(const NitroPack&) const = default;
};

}  // namespace rovanta_model
