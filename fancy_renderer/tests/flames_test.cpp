// Nitro flames over frames: the clock's steps, ageing, emission from the hands,
// and the jumps that clear everything.
#include "fancy_renderer/flames.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace rovanta_fancy_renderer::particles;
using geom::Vec3;
using rovanta_fancy_renderer::robot::HandPositions;
using rovanta_model::render_view::Game;
using rovanta_model::render_view::Robot;

// Each case starts a fresh clock at tick 0 and feeds it its frames in order. The expectations
// imply a fixed step of 0.01 s: at 60 ticks a second one tick is about 0.0167 s, which gives one
// or two steps, and the remainder, always under 0.01, carries into the next frame.
TEST(FlameClock, StepsFollowGameTimeAndJumpsClear) {
  struct Frame {
    std::uint64_t tick;
    bool clear;
    std::size_t emissions;
  };
  struct Case {
    std::string name;
    std::uint64_t ticks_per_second;
    std::vector<Frame> frames;  // from a fresh clock at tick 0
  };
  // Going back any amount, or ahead by more than one second of ticks, clears. With
  // ticks_per_second 0 every frame clears, because there is no clock.
  const std::vector<Case> cases = {
      // 0 - 1/60 + 0.01 is still negative: two steps; the remainder carries over (5 in three frames).
      {"one tick per frame", 60, {{1, false, 2}, {2, false, 2}, {3, false, 1}}},
      {"paused: same tick", 60, {{1, false, 2}, {1, false, 0}, {1, false, 0}}},
      {"one tick back clears", 60, {{1, false, 2}, {0, true, 0}, {1, false, 2}}},
      {"a whole second still counts", 60, {{60, false, 100}}},
      {"beyond a second clears", 60, {{61, true, 0}, {62, false, 2}}},
      {"far back does not wrap to a step", 60, {{1'000'000, true, 0}, {0, true, 0}}},
      {"no clock clears", 0, {{1, true, 0}, {2, true, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FlameClock clock;
    for (const auto& f : c.frames) {
      SCOPED_TRACE(f.tick);
      // Kept so that a clearing frame can be checked to leave the accumulator exactly as it was.
      const double before = clock.accumulator;
      const FrameTiming timing = advance(clock, f.tick, c.ticks_per_second);
      EXPECT_EQ(timing.clear, f.clear);
      // A slack of one emission is allowed only for counts of 100 or more, which here means the
      // whole-second case; every smaller count must match exactly.
      EXPECT_NEAR(double(timing.emissions.size()), double(f.emissions), f.emissions >= 100 ? 1.0 : 0.0);
      // last_tick follows the frame even when it clears, so the next frame is measured from it:
      // after 1'000'000, tick 0 is far back and clears again.
      EXPECT_EQ(clock.last_tick, f.tick);
      if (f.clear) {
        EXPECT_EQ(clock.accumulator, before);
      }
      // Every emission age is negative, the form that emission_step takes below (-0.005f there).
      for (float age : timing.emissions) EXPECT_LT(age, 0.0f);
      // Whatever the frame did, the accumulator stays below one 0.01 step.
      EXPECT_GE(clock.accumulator, 0.0);
      EXPECT_LT(clock.accumulator, 0.01 + 1e-12);
    }
  }
}

TEST(FlameParticles, AgeMoveSlowAndDieInOrder) {
  std::vector<Instance> list;
  // Lives 1, moves along +x at 10; after 0.1 s its life is 0.5, it has moved 1, and its velocity
  // is halved to 5.
  list.push_back({{0, 0, 0}, 1.0f, {10, 0, 0}, 0.0f, 0.0f});
  // Life 0.3 falls to -0.2 in the first update and is removed.
  list.push_back({{0, 0, 0}, 0.3f, {0, 0, 0}, 0.0f, 1.0f});
  // Survives at life 0.1 and moves 4 * 0.1 = 0.4 in y.
  list.push_back({{0, 0, 0}, 0.6f, {0, 4, 0}, 0.0f, 1.0f});
  update(list, 0.1);  // life -0.5; moves by the velocity before slowing it by half
  // The dead particle is removed and the survivors keep their order, so the third one moves to
  // index 1.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_FLOAT_EQ(list[0].i_life, 0.5f);
  EXPECT_FLOAT_EQ(list[0].i_pos.x, 1.0f);
  EXPECT_FLOAT_EQ(list[0].i_velocity.x, 5.0f);
  EXPECT_NEAR(list[1].i_life, 0.1f, 1e-6);
  EXPECT_FLOAT_EQ(list[1].i_pos.y, 0.4f);

  update(list, 0.0);  // paused: nothing changes
  EXPECT_FLOAT_EQ(list[0].i_pos.x, 1.0f);
  // The first particle reaches exactly 0 and the second -0.4, and both are removed.
  update(list, 0.1);  // exactly 0 is dead too
  ASSERT_EQ(list.size(), 0u);
}

TEST(FlameParticles, SpawnJittersWithinItsRanges) {
  std::vector<Instance> list;
  // 500 spawns at one position, velocity and player sample the random jitter.
  for (int i = 0; i < 500; ++i) spawn(list, {1, 2, 3}, {-10, 0, 5}, 1);
  for (const auto& p : list) {
    EXPECT_EQ(p.i_life, 1.0f);
    EXPECT_EQ(p.i_player, 1.0f);
    // The position is jittered by at most 0.05 in x and z, the velocity by at most 0.1 around the
    // given value, and the rotation is an angle in [0, 2π).
    EXPECT_LE(std::abs(p.i_pos.x - 1.0f), 0.05f);
    EXPECT_LE(std::abs(p.i_pos.z - 3.0f), 0.05f);
    EXPECT_LE(std::abs(p.i_velocity.x + 10.0f), 0.1f + 1e-6f);
    EXPECT_LE(std::abs(p.i_velocity.y), 0.1f);
    EXPECT_GE(p.i_rot, 0.0f);
    EXPECT_LT(p.i_rot, 6.2831855f);
  }
}

struct Scene {
  std::map<std::uint64_t, HandPositions> hands;
  HandsLookup lookup() const {
    // The lambda captures this, so the Scene must outlive the lookup it returns. An id missing
    // from the map yields nullopt.
    return [this](std::uint64_t id) -> std::optional<HandPositions> {
      const auto it = hands.find(id);
      if (it == hands.end()) return std::nullopt;
      return it->second;
    };
  }
};

// Every robot moves at 20 along +z. push is what applied_nitro holds: nullopt means no nitro this
// tick.
Robot robot(std::uint64_t id, std::uint64_t player, std::optional<Vec3<double>> push) {
  Robot r;
  r.id = id;
  r.player_index = player;
  r.velocity = {0.0, 0.0, 20.0};
  r.applied_nitro = push;
  return r;
}

TEST(FlameEmission, EachHandOfARobotOnNitroEmitsAgainstThePush) {
  Scene scene;
  scene.hands[1] = {{-1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}};
  scene.hands[2] = scene.hands[1];
  scene.hands[3] = scene.hands[1];
  Game view;
  view.robots = {robot(1, 0, Vec3<double>{0.0, 0.0, 3.0}),  // push along +z, not of unit length
                 robot(2, 1, std::nullopt),                    // no nitro
                 robot(3, 1, Vec3<double>{0.0, 0.0, 0.0}),     // no direction: no flame, no NaN
                 robot(4, 1, Vec3<double>{1.0, 0.0, 0.0})};    // unknown to both drawers
  // Only robot 1 emits, once per hand, so there are two results, left hand first.
  const auto out = emission_step(view, scene.lookup(), -0.005f);
  ASSERT_EQ(out.size(), 2u);
  // v = velocity - push direction * 10 = (0, 0, 10); each starts where it would be 5 ms after leaving.
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(out[i].velocity, (Vec3<float>{0.0f, 0.0f, 10.0f}));
    EXPECT_EQ(out[i].player_index, 0u);
    // Starting 5 ms after leaving at 10 along z puts it at z = 10 * 0.005 = 0.05.
    EXPECT_FLOAT_EQ(out[i].position.z, 0.05f);
  }
  EXPECT_EQ(out[0].position.x, -1.0f);
  EXPECT_EQ(out[1].position.x, 1.0f);
}

TEST(FlameFrames, ARobotOnNitroKeepsAboutFortyParticlesAndJumpsClearThem) {
  Scene scene;
  scene.hands[7] = {{-1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}};
  Game view;
  view.ticks_per_second = 60;
  view.robots = {robot(7, 0, Vec3<double>{0.0, 1.0, 0.0})};

  ParticleList list;
  FlameClock clock;
  // This holds the view of the previous frame and stays empty until the first frame has run, so
  // that frame passes nullptr.
  std::optional<Game> last;
  const auto frame = [&](std::uint64_t tick) {
    view.current_tick = tick;
    run_frame(list, clock, view, last ? &*last : nullptr, scene.lookup());
    last = view;
  };

  frame(0);
  EXPECT_TRUE(list.items.empty()) << "no previous view yet";
  frame(1);
  // Going from tick 0 to 1 is 1/60 s, which gives two 0.01 steps, each emitting from both hands.
  EXPECT_EQ(list.items.size(), 4u) << "two steps, two hands";
  for (std::uint64_t t = 2; t <= 60; ++t) frame(t);
  // 100 steps a second from two hands, each particle living 0.2 s.
  EXPECT_GE(list.items.size(), 38u);
  EXPECT_LE(list.items.size(), 42u);
  for (const auto& p : list.items) EXPECT_TRUE(std::isfinite(p.i_pos.x) && p.i_life > 0.0f);

  const auto paused = list.items;
  // The tick is the same as before, so there are no steps and no ageing.
  frame(60);
  ASSERT_EQ(list.items.size(), paused.size());
  EXPECT_EQ(list.items.front().i_pos, paused.front().i_pos) << "a paused view is frozen";

  frame(59);
  EXPECT_TRUE(list.items.empty()) << "a step back clears";
  // One tick forward after a clear gives one or two steps, depending on the leftover in the
  // accumulator, so two to four particles.
  frame(60);
  EXPECT_GE(list.items.size(), 2u);
  EXPECT_LE(list.items.size(), 4u);
  // Going from 60 to 200 is 140 ticks, more than one second at 60 ticks a second.
  frame(200);
  EXPECT_TRUE(list.items.empty()) << "a jump ahead clears";
}

}  // namespace
