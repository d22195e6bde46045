/*
 * Tests a wrapper that limits a player's total thinking time. A scripted inner player sleeps a set
 * time on each call and counts its calls through a shared counter, so a test can tell whether the
 * wrapper passed a call on. The tests check four things: a call that crosses the budget still
 * returns its reply; later calls are refused with a single logged error; used time equal to the
 * limit still reaches the inner player; and the time file is written only by finish, in whole
 * milliseconds.
 */
#include "fake_game.hpp"
#include "tessaro/player/empty_player.hpp"
#include "tessaro/player/time_limit.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

using tessaro::player::BoxedPlayer;
using tessaro::player::Reply;
using tessaro::player::Result;
using tessaro::player::time_limit::TimeLimitedPlayer;

// Thinks for at least the given time on each call (the last time for every
// call past the list) and counts its calls.
class SlowPlayer final : public tessaro::player::Player<fake::Game> {
 public:
  SlowPlayer(std::vector<std::chrono::milliseconds> think, std::shared_ptr<int> calls)
      : think_(std::move(think)), calls_(std::move(calls)) {}
  Result<fake::Game> get_action(fake::Rules, fake::PlayerView) override {
    // The index is clamped to the last entry: with {0ms, 501ms}, call 0 sleeps 0 ms and call 1 and
    // every later call sleep 501 ms.
    const auto think = think_.at(std::min<std::size_t>(*calls_, think_.size() - 1));
    ++*calls_;
    std::this_thread::sleep_for(think);
    return Reply<fake::Game>{{{1, fake::Action{1.0}}}, std::nullopt};
  }

 private:
  std::vector<std::chrono::milliseconds> think_;
  // Shared so the test keeps reading the count after the player is moved into the wrapper, which
  // then owns it.
  std::shared_ptr<int> calls_;
};

using Limited = TimeLimitedPlayer<fake::Game, BoxedPlayer<fake::Game>>;

TEST(TimeLimitedPlayer, CallThatCrossesTheBudgetStillAnswersAndTheNextIsRefused) {
  auto calls = std::make_shared<int>(0);
  // A quick call stays within a 500 ms budget, and a second call of at least
  // 500 ms crosses it. Only what the player measured is asserted on: a loaded
  // machine makes any call take longer.
  const double budget = 0.5;
  // The last argument is the optional file that finish writes to; none is given here.
  Limited player(std::make_unique<SlowPlayer>(std::vector{0ms, 501ms}, calls), budget, std::nullopt);
  ASSERT_TRUE(player.get_action({}, {}).has_value());
  ASSERT_LE(player.time_used(), budget) << "a call that does nothing took the whole budget";
  auto crossing = player.get_action({}, {});
  ASSERT_TRUE(crossing.has_value());
  EXPECT_EQ(crossing->actions.size(), 1u);
  EXPECT_GT(player.time_used(), budget);

  // Drains the records of the earlier calls so the next take sees only what the refusal logs.
  test_support::captured_log().take();
  auto refused = player.get_action({}, {});
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().message(), "Time limit");
  // The refused call never reached the inner player, so the count stays at 2.
  EXPECT_EQ(*calls, 2);
  // Down once, logged once, like any other failed player.
  EXPECT_EQ(test_support::captured_log().take(), std::vector<std::string>{"ERROR - Player down: Time limit"});
  // A second refusal returns the same error but adds no log line.
  EXPECT_EQ(player.get_action({}, {}).error().message(), "Time limit");
  EXPECT_TRUE(test_support::captured_log().take().empty());
}

TEST(TimeLimitedPlayer, TimeUsedEqualToTheLimitStillReachesTheInnerPlayer) {
  auto calls = std::make_shared<int>(0);
  // With a 0.0 budget and nothing used yet, used time equals the limit, and the call must still be
  // forwarded; only used time above the limit is refused.
  Limited player(std::make_unique<SlowPlayer>(std::vector{0ms}, calls), 0.0, std::nullopt);
  EXPECT_TRUE(player.get_action({}, {}).has_value());
  EXPECT_EQ(*calls, 1);
}

TEST(TimeLimitedPlayer, FinishWritesWholeMillisecondsAndALineFeed) {
  test_support::ScratchDir dir;
  {
    // The inner player is never called, so finish writes zero time used.
    Limited never_called(std::make_unique<tessaro::player::EmptyPlayer<fake::Game>>(), 10.0, dir.create("idle.tl"));
    never_called.finish();
  }
  EXPECT_EQ(test_support::read_file(dir / "idle.tl"), "0\n");

  auto calls = std::make_shared<int>(0);
  Limited player(std::make_unique<SlowPlayer>(std::vector{25ms}, calls), 10.0, dir.create("used.tl"));
  ASSERT_TRUE(player.get_action({}, {}).has_value());
  player.finish();
  const std::string text = test_support::read_file(dir / "used.tl");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  // Every character but the final line feed is a digit: no sign, no decimal point.
  EXPECT_EQ(text.find_first_not_of("0123456789"), text.size() - 1);
  // Seconds times 1000, truncated: for example, 0.0257 s is written as 25.
  EXPECT_EQ(std::stoll(text), static_cast<long long>(player.time_used() * 1000.0));
  // At least the 25 ms that the inner player slept.
  EXPECT_GE(std::stoll(text), 25);
}

TEST(TimeLimitedPlayer, WithoutFinishTheFileStaysEmpty) {
  test_support::ScratchDir dir;
  {
    // The player is destroyed without finish, so the created file keeps no text.
    Limited player(std::make_unique<tessaro::player::EmptyPlayer<fake::Game>>(), 10.0, dir.create("closed.tl"));
  }
  EXPECT_EQ(test_support::read_file(dir / "closed.tl"), "");
}

}  // namespace
