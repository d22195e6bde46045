#include "abstract_renderer/playback.hpp"
#include "abstract_renderer/view_store.hpp"
#include "support/views.hpp"

#include <gtest/gtest.h>

namespace rovanta_abstract_renderer {
namespace {

using testing_support::view;
using rovanta_model::render_view::Hit;

TEST(ViewStore, CountdownFramesGoBeforeTheFirstViewAndAfterEachGoalPause) {
  struct Case {
    bool no_countdown;
    std::vector<std::optional<std::int64_t>> added;  // reset_ticks of the added views
    std::size_t stored;
  };
  const Case cases[] = {
      {false, {std::nullopt}, 181},
      {true, {std::nullopt}, 1},
      {false, {std::nullopt, std::nullopt, std::nullopt}, 183},
      {false, {std::nullopt, 120, 0, std::nullopt}, 184 + 180},
      {false, {std::nullopt, 5, 4}, 183},
      {true, {std::nullopt, 0, std::nullopt}, 3},
      {false, {7, std::nullopt}, 181 + 181},  // a pause in the very first view
  };
  for (const Case& c : cases) {
    ViewStore store(c.no_countdown, 60);
    std::uint64_t tick = 0;
    for (const auto& reset : c.added) store.add(view(tick++, reset), {{0, "debug"}});
    EXPECT_EQ(store.size(), c.stored);
  }

  ViewStore store(false, 60);
  tessaro::CustomTexts custom{{1, "text"}};
  store.add(view(0), custom);
  for (std::int64_t k = 1; k <= 180; ++k) {
    ASSERT_EQ(store[k - 1].view.reset_ticks, -k);
    EXPECT_TRUE(store[k - 1].custom.empty());
    EXPECT_EQ(store[k - 1].view.current_tick, 0u);
  }
  EXPECT_EQ(store[180].view.reset_ticks, std::nullopt);
  EXPECT_EQ(store[180].custom, custom);
}

TEST(ViewStore, HitsAreCarriedAndAgedOneTickPerViewUntilTheirLifeEnds) {
  ViewStore store(true, 60);
  auto first = view(0);
  first.hits = {Hit{0, {0, 0, 0}, {60, 0, 0}, 1.0}};
  store.add(first, {});
  EXPECT_EQ(store[0].view.hits[0].life, 1.0);  // the first view keeps its hits as they are

  auto second = view(1);
  second.hits = {Hit{std::nullopt, {5, 5, 5}, {0, 0, 0}, 1.0 / 60 + 1e-9}};
  store.add(second, {});
  ASSERT_EQ(store[1].view.hits.size(), 2u);
  // The view's own hits first, then the carried ones, all one tick older.
  EXPECT_EQ(store[1].view.hits[0].position, (geom::Vec3<double>{5, 5, 5}));
  EXPECT_NEAR(store[1].view.hits[1].life, 59.0 / 60, 1e-12);
  EXPECT_NEAR(store[1].view.hits[1].position.x, 1.0, 1e-12);

  store.add(view(2), {});
  ASSERT_EQ(store[2].view.hits.size(), 1u);  // the short-lived one is dropped
  EXPECT_NEAR(store[2].view.hits[0].life, 58.0 / 60, 1e-12);
  EXPECT_NEAR(store[2].view.hits[0].position.x, 2.0, 1e-12);

  for (std::uint64_t t = 3; t < 70; ++t) store.add(view(t), {});
  EXPECT_EQ(store[58].view.hits.size(), 1u);
  EXPECT_TRUE(store[61].view.hits.empty());
}

// The hits each view shows, worked out the plain way: each view gets its own
// hits, then a copy of the previous view's, all aged by its tick, without the
// spent ones; the very first view keeps its hits as they are.
std::vector<std::vector<Hit>> shown_hits(const std::vector<rovanta_model::render_view::Game>& views) {
  std::vector<std::vector<Hit>> shown;
  for (const auto& v : views) {
    std::vector<Hit> hits = v.hits;
    if (!shown.empty()) {
      hits.insert(hits.end(), shown.back().begin(), shown.back().end());
      const double step = 1.0 / static_cast<double>(v.ticks_per_second);
      for (auto& hit : hits) {
        hit.life -= step;
        hit.position += hit.velocity * step;
      }
      std::erase_if(hits, [](const Hit& hit) { return !(hit.life > 0); });
    }
    shown.push_back(std::move(hits));
  }
  return shown;
}

// Whatever order the views are shown in (played, played backwards, sought),
// each shows exactly the hits, in the order and to the bit, of a view that
// carries its own copies.
TEST(ViewStore, HitsShownAreTheSameInWhateverOrderViewsAreShown) {
  std::vector<rovanta_model::render_view::Game> views;
  std::uint64_t seed = 12345;
  const auto next = [&seed](std::uint64_t range) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    return (seed >> 33) % range;
  };
  for (std::uint64_t tick = 0; tick < 400; ++tick) {
    const std::uint64_t tps = tick % 97 < 80 ? 60 : tick % 97 < 90 ? 30 : 120;
    auto v = view(tick, std::nullopt, tps);
    const std::size_t count = next(5) == 0 ? next(40) : 0;
    for (std::size_t i = 0; i < count; ++i) {
      const double life = static_cast<double>(next(1001)) / 1000.0 * 60.0 / static_cast<double>(tps);
      v.hits.push_back(Hit{next(3) == 0 ? std::nullopt : std::optional<std::uint64_t>(next(2)),
                           {static_cast<double>(next(100)) * 0.37, 1.5, -3.25},
                           {0.1 * static_cast<double>(next(50)), -7.0, 1.0 / 3.0}, life});
    }
    if (tick == 0) v.hits.push_back(Hit{0, {1, 1, 1}, {0, 0, 0}, -0.5});  // shown in the first view only
    views.push_back(std::move(v));
  }
  const auto expected = shown_hits(views);

  ViewStore store(true, 60);
  for (const auto& v : views) ASSERT_TRUE(store.add(v, {}).has_value());
  ASSERT_EQ(store.size(), views.size());
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < views.size(); ++i) order.push_back(i);
  for (std::size_t i = views.size(); i-- > 0;) order.push_back(i);
  for (int i = 0; i < 400; ++i) order.push_back(next(views.size()));
  std::size_t with_hits = 0;
  for (const std::size_t i : order) {
    ASSERT_EQ(store[i].view.hits, expected[i]) << "view " << i;
    EXPECT_EQ(store[i].view.current_tick, i);
    with_hits += store[i].view.hits.empty() ? 0 : 1;
  }
  EXPECT_GT(with_hits, order.size() / 3);

  // A countdown frame shows the hits of the view it stands before.
  ViewStore counted(false, 60);
  for (std::size_t i = 0; i < 3; ++i) ASSERT_TRUE(counted.add(views[i], {}).has_value());
  auto paused = views[3];
  paused.reset_ticks = 5;
  ASSERT_TRUE(counted.add(paused, {}).has_value());
  ASSERT_TRUE(counted.add(views[4], {}).has_value());
  std::vector<rovanta_model::render_view::Game> played(views.begin(), views.begin() + 5);
  const auto played_hits = shown_hits(played);
  EXPECT_EQ(counted[0].view.hits, played_hits[0]);
  EXPECT_EQ(counted[184 + 17].view.hits, played_hits[4]);
  EXPECT_EQ(counted[184 + 17].view.reset_ticks, -18);
  EXPECT_EQ(counted.back().view.hits, played_hits[4]);
}

TEST(ViewStore, AViewWithoutATickRateUsesTheRulesRate) {
  ViewStore store(false, 60);
  auto first = view(0, std::nullopt, 0);
  store.add(first, {});
  EXPECT_EQ(store.size(), 181u);
  EXPECT_EQ(store.back().view.ticks_per_second, 60u);
  auto second = view(1, std::nullopt, 0);
  second.hits = {Hit{0, {0, 0, 0}, {60, 0, 0}, 1.0}};
  store.add(second, {});
  EXPECT_NEAR(store.back().view.hits[0].life, 59.0 / 60, 1e-12);
  EXPECT_TRUE(std::isfinite(store.back().view.hits[0].position.x));
}

TEST(ViewStore, ShownViewAndNeedForTheNextTick) {
  ViewStore store(false, 60);
  store.add(view(0), {});
  struct Case {
    double tick;
    std::size_t shown;
    bool need;
  };
  const Case cases[] = {{0, 0, false}, {180.9, 180, false}, {181.0, 180, true}, {5000, 180, true}, {17.5, 17, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(store.shown_index(c.tick), c.shown) << c.tick;
    EXPECT_EQ(store.need_processing(c.tick), c.need) << c.tick;
  }
}

TEST(Playback, PositionMovesWithTimeArrowsAndTimelineWithinTheStoredViews) {
  struct Case {
    double tick;
    PlaybackStep step;
    double expected;
  };
  const auto step = [](std::size_t n, bool paused, int dir, double speed, double dt, std::optional<double> timeline) {
    return PlaybackStep{n, paused, dir, speed, 60.0, dt, timeline};
  };
  const Case cases[] = {
      {10, step(1000, false, 0, 1.0, 0.1, {}), 16},          // 6 ticks per 0.1 s frame
      {10, step(1000, false, 0, 4.0, 0.1, {}), 34},
      {10, step(1000, false, 1, 4.0, 0.1, {}), 16},          // the arrows ignore the view speed
      {10, step(1000, false, -1, 4.0, 0.1, {}), 4},
      {10, step(1000, true, 1, 1.0, 0.1, {}), 10},           // paused: no change
      {3, step(1000, false, -1, 1.0, 0.1, {}), 0},           // not below 0
      {178, step(181, false, 0, 1.0, 0.1, {}), 181},         // at most n
      {1e9, step(181, true, 0, 1.0, 0.1, {}), 181},          // a start beyond the views
      {182, step(181, true, 0, 1.0, 0.0, {}), 181},          // Right while paused at n comes back
      {0, step(181, true, 0, 1.0, 0.1, 1.0), 180},           // the timeline works while paused
      {0, step(1, false, 0, 1.0, 0.1, 1.0), 1},
      {50, step(181, false, 0, 1.0, 0.1, 0.5), 90},
      {50, step(181, false, 0, 1.0, 0.1, std::nan("")), 0},  // never NaN
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(advance_tick(c.tick, c.step), c.expected) << c.tick;

  EXPECT_DOUBLE_EQ(timeline_fraction(90, 181), 0.5);
  EXPECT_DOUBLE_EQ(timeline_fraction(181, 181), 1.0);
  EXPECT_DOUBLE_EQ(timeline_fraction(0.5, 0), 0.5);  // fewer than two views divide by 1
}

}  // namespace
}  // namespace rovanta_abstract_renderer
