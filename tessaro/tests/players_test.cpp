/*
 * Checks the player building blocks against fake::Game: EmptyPlayer's empty answers, PlayerError's
 * message taken from an error value or copied, and FailablePlayer's handling of a first failure.
 * ScriptedPlayer fails on chosen call numbers and counts its calls in a counter the test keeps, so
 * the test can see when the wrapper stops calling it.
 */
#include "fake_game.hpp"
#include "tessaro/player/empty_player.hpp"
#include "tessaro/player/failable.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using tessaro::player::BoxedPlayer;
using tessaro::player::EmptyPlayer;
using tessaro::player::PlayerError;
using tessaro::player::Reply;
using tessaro::player::Result;
using tessaro::player::failable::FailablePlayer;

// Answers with one action per call, and fails on the calls listed.
class ScriptedPlayer final : public tessaro::player::Player<fake::Game> {
 public:
  // The counter is shared so the test can still read it once the player has been moved into a
  // wrapper.
  ScriptedPlayer(std::vector<int> failing_calls, std::shared_ptr<int> calls)
      : failing_calls_(std::move(failing_calls)), calls_(std::move(calls)) {}
  // Calls are numbered from 1. A successful call answers with one action for key 1 whose step is
  // the view's tick, so tick 2 gives step 2.
  Result<fake::Game> get_action(fake::Rules, fake::PlayerView view) override {
    const int call = ++*calls_;
    for (int failing : failing_calls_) {
      if (failing == call) return std::unexpected(PlayerError("broken pipe on call " + std::to_string(call)));
    }
    return Reply<fake::Game>{{{1, fake::Action{static_cast<double>(view.current_tick)}}}, std::nullopt};
  }

 private:
  std::vector<int> failing_calls_;
  std::shared_ptr<int> calls_;
};

TEST(EmptyPlayer, AnswersEveryCallWithNoActionsAndNoCustomText) {
  EmptyPlayer<fake::Game> plain;
  BoxedPlayer<fake::Game> boxed = std::make_unique<EmptyPlayer<fake::Game>>();
  // Both the plain player and the boxed one are called through the base class pointer.
  for (auto* player : {static_cast<tessaro::player::Player<fake::Game>*>(&plain), boxed.get()}) {
    auto result = player->get_action(fake::Rules{}, fake::PlayerView{});
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->actions.empty());
    EXPECT_FALSE(result->custom.has_value());
  }
}

// A player error built from a parse error takes its display text, and a copy keeps the message.
TEST(PlayerError, TakesTheDisplayTextOfAnErrorValue) {
  auto parsed = json::from_string<fake::Action>("{\"step\":true}");
  ASSERT_FALSE(parsed.has_value());
  EXPECT_EQ(PlayerError(parsed.error()).message(), parsed.error().display());
  const PlayerError original("Time limit");
  const PlayerError copy = original;
  EXPECT_EQ(copy.message(), "Time limit");
}

// Calls 1 and 2 pass the call number as the tick, so each step equals its call. Call 3 fails and
// is logged once, without player or tick, since no index was given. Calls 4 to 6 get the same
// error while the counter stays at 3.
TEST(FailablePlayer, FirstFailureIsLoggedOnceAndRepeatedWithoutCallingTheInnerPlayer) {
  test_support::captured_log().take();
  auto calls = std::make_shared<int>(0);
  FailablePlayer<fake::Game, BoxedPlayer<fake::Game>> player(std::make_unique<ScriptedPlayer>(std::vector{3}, calls));

  for (int call = 1; call <= 2; ++call) {
    auto result = player.get_action(fake::Rules{}, fake::PlayerView{call, 0});
    ASSERT_TRUE(result.has_value()) << call;
    EXPECT_EQ(result->actions.at(1).step, call);
  }
  EXPECT_TRUE(test_support::captured_log().take().empty());

  auto third = player.get_action(fake::Rules{}, fake::PlayerView{});
  ASSERT_FALSE(third.has_value());
  EXPECT_EQ(third.error().message(), "broken pipe on call 3");
  EXPECT_EQ(test_support::captured_log().take(), std::vector<std::string>{"ERROR - Player down: broken pipe on call 3"});

  for (int call = 4; call <= 6; ++call) {
    auto later = player.get_action(fake::Rules{}, fake::PlayerView{});
    ASSERT_FALSE(later.has_value());
    EXPECT_EQ(later.error().message(), "broken pipe on call 3");
  }
  EXPECT_EQ(*calls, 3);
  EXPECT_TRUE(player.is_failed());
  EXPECT_TRUE(test_support::captured_log().take().empty());
}

}  // namespace
