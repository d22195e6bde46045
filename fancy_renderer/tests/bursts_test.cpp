// Hit bursts: 30 squares per marker that spread out as the marker ages.
#include "fancy_renderer/hits/bursts.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

namespace fancy_hits = rovanta_fancy_renderer::hits;
using rovanta_model::render_view::Hit;

// Every marker sits at (1, 2, 3), so square positions depend only on the pattern and the spread.
Hit hit(std::optional<std::uint64_t> player, double life) {
  Hit h;
  h.player_index = player;
  h.position = {1.0, 2.0, 3.0};
  h.life = life;
  return h;
}

TEST(HitBursts, PatternIsThirtyOffsetsInsideTheUnitCube) {
  const fancy_hits::Pattern p = fancy_hits::random_pattern();
  for (const auto& o : p) {
    for (float v : {o.x, o.y, o.z}) {
      EXPECT_GE(v, -1.0f);
      EXPECT_LT(v, 1.0f);
    }
  }
  // Two different entries show the pattern is not one repeated offset.
  EXPECT_NE(p[0], p[1]);
}

TEST(HitBursts, SquaresSpreadToTwiceTheirOffsetsAsTheMarkerAges) {
  fancy_hits::Pattern pattern{};
  // Each offset is (0.5, -1, i / 30); doubled it is (1, -2, 2i / 30), the factors used in the
  // position checks below.
  for (std::size_t i = 0; i < fancy_hits::burst_size; ++i) pattern[i] = {0.5f, -1.0f, float(i) / 30.0f};
  struct Case {
    std::string name;
    Hit hit;
    float spread;  // of the doubled offset
    float life;
    color::Color<float> color;
  };
  // Traced from the cases: life 0.3 or more gives spread 0, 0.15 gives 0.5 and 0 gives 1, while
  // i_life is capped at 1. No player, or player 7, gives grey at alpha 0.5; player 0 and player 1
  // each get their own colour.
  const std::vector<Case> cases = {
      {"fresh robot-robot contact", hit(std::nullopt, 0.3), 0.0f, 0.3f, {0.7f, 0.7f, 0.7f, 0.5f}},
      {"older than fresh: still on the point", hit(0, 0.5), 0.0f, 0.5f, {0.2f, 1.0f, 0.5f, 1.0f}},
      {"half way", hit(1, 0.15), 0.5f, 0.15f, {1.0f, 0.2f, 0.2f, 1.0f}},
      {"at its end", hit(1, 0.0), 1.0f, 0.0f, {1.0f, 0.2f, 0.2f, 1.0f}},
      {"life above 1 is capped", hit(0, 2.0), 0.0f, 1.0f, {0.2f, 1.0f, 0.5f, 1.0f}},
      {"a player the match does not have: grey", hit(7, 0.3), 0.0f, 0.3f, {0.7f, 0.7f, 0.7f, 0.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with one stale element, so a size of exactly burst_size shows the list is replaced
    // rather than appended to.
    std::vector<fancy_hits::Instance> out = {fancy_hits::Instance{}};  // replaced, not appended to
    const std::vector<Hit> hits = {c.hit};
    fancy_hits::burst_instances(pattern, hits, out);
    ASSERT_EQ(out.size(), fancy_hits::burst_size);
    for (std::size_t i = 0; i < fancy_hits::burst_size; ++i) {
      EXPECT_NEAR(out[i].i_pos.x, 1.0f + 1.0f * c.spread, 1e-6);
      EXPECT_NEAR(out[i].i_pos.y, 2.0f - 2.0f * c.spread, 1e-6);
      EXPECT_NEAR(out[i].i_pos.z, 3.0f + 2.0f * float(i) / 30.0f * c.spread, 1e-6);
      EXPECT_FLOAT_EQ(out[i].i_life, c.life);
      EXPECT_EQ(out[i].i_color, c.color);
    }
  }
}

TEST(HitBursts, MarkersFollowEachOtherAndNoMarkersGiveNoSquares) {
  const fancy_hits::Pattern pattern = fancy_hits::random_pattern();
  std::vector<fancy_hits::Instance> out;
  const std::vector<Hit> two = {hit(0, 0.3), hit(1, 0.3)};
  fancy_hits::burst_instances(pattern, two, out);
  ASSERT_EQ(out.size(), 2 * fancy_hits::burst_size);
  // Markers lay their squares out in input order: the last square of the first marker has player
  // 0's colour, the next one player 1's.
  EXPECT_EQ(out[fancy_hits::burst_size - 1].i_color, fancy_hits::burst_color(0));
  EXPECT_EQ(out[fancy_hits::burst_size].i_color, fancy_hits::burst_color(1));
  // An empty marker list clears the output vector.
  fancy_hits::burst_instances(pattern, {}, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
