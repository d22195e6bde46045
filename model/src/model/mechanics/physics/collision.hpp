#pragma once
// Body against body and body against arena. Every formula keeps its order of
// operations: a match must replay bit for bit from its seed.
#include "model/arena.hpp"
#include "model/constants.hpp"
#include "model/game.hpp"
#include "model/mechanics/physics/collidable.hpp"
#include "model/render_view.hpp"
#include "prelude/prelude.hpp"
#include "rng/uniform.hpp"

#include <cmath>
#include <optional>

namespace rovanta_model::mechanics::physics {

// The hit flash of a tick: only the first one recorded is kept, so recording
// never allocates inside a micro-tick.
struct FirstHit {
  std::optional<render_view::Hit> hit;

  void record(const render_view::Hit& candidate) {
    if (!hit) hit = candidate;
  }
};

// Restitution between bodies: U[0.4, 0.5) from the match generator, else 0.5.
inline double hit_restitution(MatchRng* rng) {
  if (rng == nullptr) return constants::max_hit_e;
  return ::rng::uniform_f64(*rng, constants::min_hit_e, constants::max_hit_e);
}

// Unit vector from a's centre towards b's. Two centres that coincide (or lie
// so close that the length underflows) have no direction; they are separated
// straight up instead, so that no NaN ever enters the match state (the game log
// would write it as null, which no reader accepts back). Up keeps the two
// halves of the arena mirror images of each other.
inline geom::Vec3<double> contact_normal(const geom::Vec3<double>& d, double length) {
  if (length > 0.0) {
    const geom::Vec3<double> n = d / length;
    if (std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z)) return n;
  }
  return {0.0, 1.0, 0.0};
}

template <Body A, Body B>
void collide(A& a, B& b, MatchRng* rng, FirstHit& hits) {
  using CA = Collidable<A>;
  using CB = Collidable<B>;
  const geom::Vec3<double> d = b.position - a.position;
  const double reach = CA::radius(a) + CB::radius(b);
  // Clearly apart (the square root of a sum above 1.000001 reach^2 rounds to
  // at least reach): no penetration, as the exact test below would find. Most
  // pairs are apart along x or z alone, which is cheaper to see.
  if (std::abs(d.x) > reach * 1.000001 || std::abs(d.z) > reach * 1.000001) return;
  if (d.x * d.x + d.y * d.y + d.z * d.z > reach * reach * 1.000001) return;
  const double length = d.len();
  const double penetration = reach - length;
  if (!(penetration > 0.0)) return;

  const double ia = CA::inv_mass(a);
  const double ib = CB::inv_mass(b);
  const double ka = ia / (ia + ib);
  const double kb = ib / (ia + ib);
  const geom::Vec3<double> n = contact_normal(d, length);
  a.position = a.position - (n * penetration) * ka;
  b.position = b.position + (n * penetration) * kb;

  const double delta_v =
      geom::dot(b.velocity - a.velocity, n) - CB::radius_change_speed(b) - CA::radius_change_speed(a);
  if (!(delta_v < 0.0)) return;

  const double e = hit_restitution(rng);
  const geom::Vec3<double> impulse = n * ((1.0 + e) * delta_v);
  a.velocity = a.velocity + impulse * ka;
  b.velocity = b.velocity - impulse * kb;

  const double life = prelude::min(std::abs(delta_v) * constants::hit_life_factor * e, constants::hit_max_life);
  if (life > constants::hit_min_life) {
    // Robot against ball names the robot's player; robot against robot nobody.
    std::optional<std::uint64_t> player_index;
    if constexpr (std::is_same_v<B, Ball>) {
      const auto index = CA::player_index(a);
      if (index && *index < 2) player_index = index;
    }
    hits.record(render_view::Hit{
        .player_index = player_index,
        .position = a.position + n * CA::radius(a),
        .velocity = (n * geom::dot(a.velocity + b.velocity, n)) * 0.5,
        .life = life,
    });
  }
}

// Pushes the robot out of the arena and stops its motion into the surface;
// `touch_normal` is set only when the robot moves into the surface.
void collide_robot_with_arena(Robot& robot, const client_view::Arena& arena);

// Pushes the ball out of the arena, bounces it with restitution 0.7 and
// changes its spin on a bounce.
void collide_ball_with_arena(Ball& ball, const client_view::Arena& arena);

}  // namespace rovanta_model::mechanics::physics
