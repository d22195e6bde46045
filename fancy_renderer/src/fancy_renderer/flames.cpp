/*
 * Keeps the nitro-flame particles as a CPU-side list. `advance` turns the view's tick into a time
 * step and a list of emission ages, carrying its state in a `FlameClock` that must persist between
 * frames. `emission_step` places two particles at the hands of each robot using nitro, moved along
 * their velocity by each age. `spawn` and `update` then add, age and remove the particles.
 */
#include "fancy_renderer/flames.hpp"

#include "rng/global_rng.hpp"
#include "rng/uniform.hpp"

#include <algorithm>
#include <cmath>

namespace rovanta_fancy_renderer::particles {

void spawn(std::vector<Instance>& list, geom::Vec3<float> position, geom::Vec3<float> velocity,
           std::uint64_t player_index) {
  auto& rng = rng::global_rng();
  // All draws come from one shared generator, so any extra draw here changes every later value.
  const auto draw = [&](float low, float high) { return rng::uniform_f32(rng, low, high); };
  // Draw order matters: x, y, z of the position, then of the velocity, then the turn.
  const float px = draw(-0.05f, 0.05f), py = draw(-0.05f, 0.05f), pz = draw(-0.05f, 0.05f);
  const float vx = draw(-0.1f, 0.1f), vy = draw(-0.1f, 0.1f), vz = draw(-0.1f, 0.1f);
  const float rotation = draw(0.0f, 6.2831855f);
  // A new particle starts with life 1, and `update` removes 5 life per second, so it lasts about
  // 0.2 s.
  list.push_back(Instance{position + geom::Vec3<float>{px, py, pz}, 1.0f, velocity + geom::Vec3<float>{vx, vy, vz},
                          rotation, float(player_index)});
}

void update(std::vector<Instance>& list, double dt) {
  const float step = float(dt);
  for (Instance& p : list) {
    p.i_life = p.i_life - 5.0f * step;
    p.i_pos = p.i_pos + p.i_velocity * step;
    // The damping factor is 1 - 5·dt, so dt = 0.02 keeps 90% of the speed.
    p.i_velocity = p.i_velocity * (1.0f - 5.0f * step);
  }
  // `!(life > 0)` also removes a particle whose life became NaN.
  std::erase_if(list, [](const Instance& p) { return !(p.i_life > 0.0f); });
}

FrameTiming advance(FlameClock& clock, std::uint64_t current_tick, std::uint64_t ticks_per_second) {
  FrameTiming timing;
  const std::uint64_t last = clock.last_tick;
  clock.last_tick = current_tick;
  // Backwards in the timeline, or no clock to measure by: a jump.
  if (current_tick < last || ticks_per_second == 0) {
    timing.clear = true;
    return timing;
  }
  // For example, 120 ticks at 60 ticks per second gives dt = 2, which clears below.
  timing.dt = double(current_tick - last) / double(ticks_per_second);
  if (timing.dt > 1.0) {
    timing.clear = true;
    return timing;
  }
  clock.accumulator -= timing.dt;
  // Example: an accumulator of 0.004 and dt = 0.025 give -0.021. It records -0.021, -0.011 and
  // -0.001, which is three steps, and ends at 0.009.
  while (clock.accumulator < 0.0) {
    timing.emissions.push_back(float(clock.accumulator));
    clock.accumulator += 0.01;
  }
  return timing;
}

std::vector<Emission> emission_step(const rovanta_model::render_view::Game& view, const HandsLookup& hands,
                                    float accumulator) {
  std::vector<Emission> out;
  for (const auto& robot : view.robots) {
    if (!robot.applied_nitro) continue;
    const geom::Vec3<double> push = *robot.applied_nitro;
    const double length = push.len();
    // A push without a direction has no flame (its normalisation would be NaN).
    if (!(length > 0.0) || !std::isfinite(length)) continue;
    const auto at = hands(robot.id);
    if (!at) continue;
    // The flame moves at the robot's velocity minus 10 units along the push's direction, so it
    // trails opposite the push.
    const geom::Vec3<double> v64 = robot.velocity - (push / length) * 10.0;
    const geom::Vec3<float> v{float(v64.x), float(v64.y), float(v64.z)};
    for (const geom::Vec3<float>& hand : {at->first, at->second}) {
      // The age is negative, so the particle starts |age| seconds along v from the hand, where it
      // would be if it had left the hand back then.
      out.push_back(Emission{hand - v * accumulator, v, robot.player_index});
    }
  }
  return out;
}

}  // namespace rovanta_fancy_renderer::particles
