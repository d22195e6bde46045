#pragma once
#include "geom/vec3.hpp"
#include "model/client_view.hpp"

namespace rovanta_model {

// The command in force for one robot; kept from tick to tick until a new one
// arrives.
struct Action {
  geom::Vec3<double> target_velocity{};
  double jump_speed = 0;
  bool use_nitro = false;

  bool operator==(const Action&) const = default;

  // Every number outside (-100000, 100000), NaN and infinities included,
  // becomes 0; then the jump speed is limited to [0, 15].
  static Action from_client(const client_view::Action& action);
  // Field by field, nothing limited.
  client_view::Action to_client() const;
};

}  // namespace rovanta_model
