#pragma once
// Nitro flames as plain data: the particle records, how they are born, age and
// die, and when and where the robots using nitro emit them. The renderer runs
// `run_frame` once per drawn view; `Particles` only uploads and draws the list.
#include "abstract_renderer/unit_quad.hpp"
#include "fancy_renderer/robot/pose.hpp"

#include "geom/vec2.hpp"
#include "geom/vec3.hpp"
#include "model/render_view.hpp"
#include "rastel/vertex/attribute.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace rovanta_fancy_renderer::particles {

using Vertex = rovanta_abstract_renderer::unit_quad::Vertex<"a_offset">;

// One particle. The program has no "i_velocity": it stays CPU-side data.
struct Instance {
  geom::Vec3<float> i_pos;
  float i_life = 1.0f;
  geom::Vec3<float> i_velocity;
  float i_rot = 0.0f;
  float i_player = 0.0f;
};
static_assert(sizeof(Instance) == 36, "nine floats, no padding");
inline auto vertex_record(rastel::vertex::Tag<Instance>) {
  using rastel::vertex::field;
  return rastel::vertex::record<Instance>(field("i_pos", &Instance::i_pos), field("i_life", &Instance::i_life),
                                          field("i_velocity", &Instance::i_velocity),
                                          field("i_rot", &Instance::i_rot), field("i_player", &Instance::i_player));
}

// Appends a particle with life 1 near `position`; seven draws from the thread's
// generator: position jitter, velocity jitter, rotation.
void spawn(std::vector<Instance>& list, geom::Vec3<float> position, geom::Vec3<float> velocity,
           std::uint64_t player_index);
// Ages (5 life per second), moves and slows every particle, then drops the
// dead ones keeping the order of the rest.
void update(std::vector<Instance>& list, double dt);

// The renderer's clock of the flames, in game time.
struct FlameClock {
  double accumulator = 0.0;  // seconds; one emission step whenever it is below 0
  std::uint64_t last_tick = 0;
};

struct FrameTiming {
  // The view jumped (backwards, more than a second ahead, or it has no clock):
  // the particles go and nothing is emitted.
  bool clear = false;
  double dt = 0.0;
  // The accumulator at each emission step of the frame, in order (negative:
  // how long ago the step's particles left the hands).
  std::vector<float> emissions;
};

// Advances the clock to the view's tick. The tick difference is taken with its
// sign, so a step back in the timeline clears instead of wrapping round.
FrameTiming advance(FlameClock& clock, std::uint64_t current_tick, std::uint64_t ticks_per_second);

// Where a robot's hands were drawn last, by robot id: none for a robot neither
// drawer knows.
using HandsLookup = std::function<std::optional<robot::HandPositions>(std::uint64_t)>;

struct Emission {
  geom::Vec3<float> position;
  geom::Vec3<float> velocity;
  std::uint64_t player_index = 0;
};

// The particles of one emission step: two per robot of `view` that uses nitro
// (one per hand). A push without direction emits nothing.
std::vector<Emission> emission_step(const rovanta_model::render_view::Game& view, const HandsLookup& hands,
                                    float accumulator);

// What `run_frame` drives: a plain list or the GPU drawer.
template <typename S>
concept ParticleSink = requires(S& sink, geom::Vec3<float> v, std::uint64_t player, double dt) {
  sink.spawn(v, v, player);
  sink.update(dt);
  sink.clear();
};

// One frame of flames: time step, ageing or clearing, then the emission steps
// from the previously drawn view's robots (none before the first view).
template <ParticleSink S>
void run_frame(S& sink, FlameClock& clock, const rovanta_model::render_view::Game& view,
               const rovanta_model::render_view::Game* last_view, const HandsLookup& hands) {
  const FrameTiming timing = advance(clock, view.current_tick, view.ticks_per_second);
  if (timing.clear) {
    sink.clear();
    return;
  }
  sink.update(timing.dt);
  if (last_view == nullptr) return;
  for (const float age : timing.emissions) {
    for (const Emission& e : emission_step(*last_view, hands, age)) sink.spawn(e.position, e.velocity, e.player_index);
  }
}

// A list without a GPU buffer (tests, benchmarks).
struct ParticleList {
  std::vector<Instance> items;
  void spawn(geom::Vec3<float> position, geom::Vec3<float> velocity, std::uint64_t player_index) {
    particles::spawn(items, position, velocity, player_index);
  }
  void update(double dt) { particles::update(items, dt); }
  void clear() { items.clear(); }
};

}  // namespace rovanta_fancy_renderer::particles
