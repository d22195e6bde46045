// What a game log's values can make the viewer allocate: refused values name
// their field, countdown frames cost no copies, hits are carried for a bounded
// time, and debug texts are stored as the drawing view keeps them.
#include "abstract_renderer/view_limits.hpp"
#include "abstract_renderer/view_store.hpp"
#include "support/views.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <unistd.h>

namespace rovanta_abstract_renderer {
namespace {

using rovanta_model::render_view::Hit;
using testing_support::robot;
using testing_support::view;

std::size_t resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

constexpr std::size_t mib = 1u << 20;

TEST(ViewBounds, ValuesBeyondTheBoundsAreRefusedNamingTheField) {
  struct Case {
    std::string name;
    std::uint64_t tps;
    std::vector<double> lives;
    std::string error;  // empty: stored
  };
  const Case cases[] = {
      {"a million ticks per second", 1'000'000, {}, "`ticks_per_second` (1000000) is above 1000"},
      {"a billion ticks per second", 1'000'000'000, {}, "`ticks_per_second` (1000000000) is above 1000"},
      {"2^62 ticks per second", std::uint64_t{1} << 62, {}, "`ticks_per_second` (4611686018427387904) is above 1000"},
      {"the largest rate", 1000, {}, ""},
      {"an endless hit", 60, {0.2, 1e300},
       "`hits[1].life` (1e+300) is above 1 s (60 ticks at 60 ticks per second)"},
      {"the longest hit", 60, {1.0}, ""},
      {"a hit too long at a high rate", 1000, {0.061}, "`hits[0].life` (0.061) is above 0.06 s (60 ticks at 1000 ticks per second)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewStore store(false, 60);
    auto v = view(0, std::nullopt, c.tps);
    for (const double life : c.lives) v.hits.push_back(Hit{0, {0, 0, 0}, {0, 0, 0}, life});
    const auto checked = store.check(v);
    EXPECT_TRUE(store.empty()) << "a check stores nothing";
    const auto added = store.add(v, {});
    EXPECT_EQ(checked, added);
    if (c.error.empty()) {
      ASSERT_TRUE(added.has_value()) << added.error();
      EXPECT_EQ(store.size(), 3 * c.tps + 1);
    } else {
      ASSERT_FALSE(added.has_value());
      EXPECT_EQ(added.error(), c.error);
      EXPECT_TRUE(store.empty());
    }
  }
  // A view's 0 is checked at the rate that stands in for it.
  auto zero_rate = view(0, std::nullopt, 0);
  zero_rate.hits.push_back(Hit{0, {0, 0, 0}, {0, 0, 0}, 1.5});
  EXPECT_TRUE(ViewStore(false, 30).check(zero_rate).has_value());
  EXPECT_EQ(ViewStore(false, 60).check(zero_rate).error(),
            "`hits[0].life` (1.5) is above 1 s (60 ticks at 60 ticks per second)");
  // A rules rate beyond the bound does not stand in for a view's 0 either.
  ViewStore store(false, 1'000'000'000);
  ASSERT_TRUE(store.add(view(0, std::nullopt, 0), {}).has_value());
  EXPECT_EQ(store.size(), 181u);
}

// The countdown frames are the view with a negative reset_ticks, but made when
// shown: 180 copies of a view with a 10 MB name would be 1.8 GB.
TEST(ViewBounds, CountdownFramesAreMadeWhenShown) {
  ViewStore store(false, 60);
  auto first = view(7);
  first.names = std::vector<std::string>{std::string(10 * mib, 'n'), "b"};
  first.robots = {robot(1, {1, 1, 1}), robot(2, {2, 1, 2})};
  const std::size_t before = resident_bytes();
  ASSERT_TRUE(store.add(first, {{0, "text"}}).has_value());
  ASSERT_EQ(store.size(), 181u);
  // Measured before the checks below, whose copies of the view a sanitizer's
  // quarantine keeps resident.
  EXPECT_LT(resident_bytes() - before, 64 * mib);
  for (std::size_t i = 0; i < 180; i += 37) {
    const StoredView& frame = store[i];
    EXPECT_EQ(frame.view.reset_ticks, -static_cast<std::int64_t>(i + 1));
    EXPECT_TRUE(frame.custom.empty());
    auto expected = first;
    expected.reset_ticks = -static_cast<std::int64_t>(i + 1);
    EXPECT_TRUE(frame.view == expected) << i;
  }
  EXPECT_EQ(store[180].view, first);
  EXPECT_EQ(store[180].custom, (tessaro::CustomTexts{{0, "text"}}));

  // After a goal pause, the next countdown sits in front of the view that ends it.
  ASSERT_TRUE(store.add(view(8, 3), {}).has_value());
  ASSERT_TRUE(store.add(view(9), {}).has_value());
  ASSERT_EQ(store.size(), 181u + 1 + 181);
  EXPECT_EQ(store[181].view.current_tick, 8u);
  EXPECT_EQ(store[182].view.current_tick, 9u);
  EXPECT_EQ(store[182].view.reset_ticks, -1);
  EXPECT_EQ(store[361].view.reset_ticks, -180);
  EXPECT_EQ(store[362].view.reset_ticks, std::nullopt);
  EXPECT_EQ(store.back().view.current_tick, 9u);
}

// A replay of the crafted logs: memory stays within what the log holds times
// a small factor.
TEST(ViewBounds, CraftedLogsStayWithinBoundedMemory) {
  {
    ViewStore store(false, 60);
    EXPECT_FALSE(store.add(view(0, std::nullopt, 1'000'000), {}).has_value());
  }
  // Seven hits in every view, each as long as allowed: carried into 60 views.
  const std::size_t before = resident_bytes();
  ViewStore store(true, 60);
  std::size_t most_hits = 0;
  for (std::uint64_t tick = 0; tick < 2000; ++tick) {
    auto v = view(tick);
    for (int i = 0; i < 7; ++i) v.hits.push_back(Hit{0, {0, 0, 0}, {1, 0, 0}, 1.0});
    ASSERT_TRUE(store.add(std::move(v), {}).has_value());
    most_hits = std::max(most_hits, store.back().view.hits.size());
  }
  EXPECT_LE(most_hits, 7u * 60);
  const std::size_t grown = resident_bytes() - before;
  std::cout << "2000 views with 7 hits each: " << grown / mib << " MiB resident\n";
  EXPECT_LT(grown, 150 * mib);
}

// A hit shows in every view of its life, but is held once, as the log holds
// it: a log whose every 60th view carries thousands of second-long hits would
// otherwise take sixty times its size. Played through, as the viewer does.
TEST(ViewBounds, HitsAreHeldOnceWhateverTheirLife) {
  constexpr std::size_t burst = 2000;
  ViewStore store(true, 60);
  std::size_t in_log = 0;
  for (std::uint64_t tick = 0; tick < 600; ++tick) {
    auto v = view(tick);
    if (tick % 60 == 1) {
      v.hits.assign(burst, Hit{0, {0, 0, 0}, {1, 0, 0}, 1.0});
      in_log += burst;
    }
    ASSERT_TRUE(store.add(std::move(v), {}).has_value());
  }
  for (std::size_t i = 0; i < store.size(); ++i) {
    ASSERT_EQ(store[i].view.hits.size(), i % 60 == 0 ? 0 : burst) << i;
  }
  // What the log holds, plus the hits of the newest view and of the view shown.
  EXPECT_LE(store.held_hits(), in_log + 2 * burst);
}

TEST(ViewBounds, DebugTextsAreStoredAsTheKeeperMakesThem) {
  ViewStore store(false, 60);
  std::vector<std::string> seen;
  store.keep_custom_with([&](std::string text) {
    seen.push_back(text);
    return text.substr(0, 3);
  });
  ASSERT_TRUE(store.add(view(0), {{0, "first text"}, {1, "second"}}).has_value());
  EXPECT_EQ(seen, (std::vector<std::string>{"first text", "second"}));
  EXPECT_EQ(store.back().custom, (tessaro::CustomTexts{{0, "fir"}, {1, "sec"}}));
  EXPECT_TRUE(store[0].custom.empty());
}

}  // namespace
}  // namespace rovanta_abstract_renderer
