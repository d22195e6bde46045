/*
 * Runs whole matches of the fake game through tessaro::run. The tests check the game log it writes
 * (a rules line, then one view per tick plus the final state), the results file, and the actions
 * per tick that the game records in the journal its options share. Test players step by a fixed
 * amount, fail every request, request a stop, or end the process through logging::fatal, so that
 * failing players, interruptions and fatal errors can each be checked against the log and the
 * results. collect_actions and the buffered LogWriter are checked on their own. Tests that stop or
 * end the process run in a child process through EXPECT_EXIT.
 */
#include "fake_game.hpp"
#include "tessaro/log_writer.hpp"
#include "tessaro/player/empty_player.hpp"
#include "tessaro/player/failable.hpp"
#include "tessaro/run.hpp"
#include "test_support.hpp"

#include "logging/fatal.hpp"
#include "prelude/interruption.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using tessaro::player::BoxedPlayer;
using tessaro::player::PlayerError;
using tessaro::player::Reply;
using tessaro::player::Result;

// Answers every request with one action for its own index, moving by step_, and a debug text
// naming that index.
class StepPlayer final : public tessaro::player::Player<fake::Game> {
 public:
  explicit StepPlayer(double step) : step_(step) {}
  Result<fake::Game> get_action(fake::Rules, fake::PlayerView view) override {
    // The reply's map is keyed by the player's index; its second part is the optional debug text
    // that collect_actions keeps.
    return Reply<fake::Game>{{{static_cast<std::uint64_t>(view.me), fake::Action{step_}}}, "drawn " + std::to_string(view.me)};
  }

 private:
  double step_;
};

// Fails every request and counts its calls through a shared counter, which the test still reads
// after run has taken the player.
class BrokenPlayer final : public tessaro::player::Player<fake::Game> {
 public:
  explicit BrokenPlayer(std::shared_ptr<int> calls) : calls_(std::move(calls)) {}
  Result<fake::Game> get_action(fake::Rules, fake::PlayerView) override {
    ++*calls_;
    return std::unexpected(PlayerError("gone"));
  }

 private:
  std::shared_ptr<int> calls_;
};

// The fold pushes the players in argument order, so the first one given gets index 0.
template <typename... Players>
std::vector<BoxedPlayer<fake::Game>> players(std::unique_ptr<Players>... list) {
  std::vector<BoxedPlayer<fake::Game>> result;
  (result.push_back(std::move(list)), ...);
  return result;
}

TEST(Run, LogHoldsTheRulesAndOneViewPerTickPlusTheFinalState) {
  test_support::ScratchDir dir;
  fake::Options options;
  options.ticks = 4;
  // The journal handle is copied out before the options go into run, so the test can read what the
  // game recorded.
  auto journal = options.journal;
  tessaro::run<fake::Game>(options, dir.create("game.log"), dir.create("results.txt"),
                           players(std::make_unique<StepPlayer>(1.0), std::make_unique<StepPlayer>(10.0)));

  const auto lines = test_support::read_lines(dir / "game.log");
  // With 4 ticks, the log holds the rules line and views for ticks 0 to 4 (the last is the final
  // state): 1 + 5 = 6 lines.
  ASSERT_EQ(lines.size(), 4u + 2u);
  EXPECT_EQ(lines[0], R"({"seed":7,"max_tick_count":4})");
  for (std::size_t tick = 0; tick <= 4; ++tick) {
    auto view = json::from_string<fake::RenderView>(lines[tick + 1]);
    ASSERT_TRUE(view.has_value()) << lines[tick + 1];
    EXPECT_EQ(view->current_tick, tick);
    // The two players step by 1 and 10, so the total grows by 11 each tick: 44 at tick 4, matching
    // the results file.
    EXPECT_EQ(view->total, 11.0 * static_cast<double>(tick));
  }
  EXPECT_EQ(test_support::read_file(dir / "game.log").back(), '\n');
  EXPECT_EQ(test_support::read_file(dir / "results.txt"), "total 44\n");
  ASSERT_EQ(journal->ticks.size(), 4u);
  // At tick 0, player 1's entry holds its own action, the step of 10.
  EXPECT_EQ(journal->ticks[0].at(1).at(1), fake::Action{10.0});
}

TEST(Run, MatchFinishedBeforeItsFirstTickWritesTheRulesAndOneView) {
  test_support::ScratchDir dir;
  fake::Options options;
  // With zero ticks the game ends at once, yet the rules, the initial view and the results are all
  // still written.
  options.ticks = 0;
  auto journal = options.journal;
  tessaro::run<fake::Game>(options, dir.create("game.log"), dir.create("results.txt"),
                           players(std::make_unique<tessaro::player::EmptyPlayer<fake::Game>>(),
                                   std::make_unique<tessaro::player::EmptyPlayer<fake::Game>>()));
  EXPECT_EQ(test_support::read_lines(dir / "game.log").size(), 2u);
  EXPECT_TRUE(journal->ticks.empty());
  EXPECT_TRUE(journal->results_written);
}

TEST(Run, WithoutLogOrResultsTheMatchStillRuns) {
  fake::Options options;
  options.ticks = 5;
  auto journal = options.journal;
  // With neither a log nor a results file, run still plays every tick.
  tessaro::run<fake::Game>(options, std::nullopt, std::nullopt,
                           players(std::make_unique<tessaro::player::EmptyPlayer<fake::Game>>(),
                                   std::make_unique<tessaro::player::EmptyPlayer<fake::Game>>()));
  ASSERT_EQ(journal->ticks.size(), 5u);
  EXPECT_FALSE(journal->results_written);
  // Two empty players: both have an entry, each with no actions.
  for (const auto& tick : journal->ticks) {
    ASSERT_EQ(tick.size(), 2u);
    // An EmptyPlayer still gets an entry, only an empty one; a failing player gets none, as the
    // next test shows.
    EXPECT_TRUE(tick.at(0).empty());
    EXPECT_TRUE(tick.at(1).empty());
  }
}

TEST(Run, FailingPlayerHasNoEntryAndTheOtherIsStillAskedEveryTick) {
  fake::Options options;
  options.ticks = 3;
  auto journal = options.journal;
  auto calls = std::make_shared<int>(0);
  tessaro::run<fake::Game>(options, std::nullopt, std::nullopt,
                           players(std::make_unique<BrokenPlayer>(calls), std::make_unique<StepPlayer>(2.0)));
  // The broken player is asked again on every tick: a failed request does not drop it from the
  // match.
  EXPECT_EQ(*calls, 3);
  ASSERT_EQ(journal->ticks.size(), 3u);
  for (const auto& tick : journal->ticks) {
    EXPECT_FALSE(tick.contains(0));
    EXPECT_EQ(tick.at(1).at(1), fake::Action{2.0});
  }
}

TEST(CollectActions, KeepsDebugTextsByPlayerIndexWhenAsked) {
  auto list = players(std::make_unique<StepPlayer>(1.0), std::make_unique<tessaro::player::EmptyPlayer<fake::Game>>());
  const fake::Game game = fake::Game::init(2, fake::Options{});
  tessaro::CustomTexts customs;
  // Passing a CustomTexts asks collect_actions to keep debug texts; the EmptyPlayer gives none, so
  // only index 0 appears.
  auto actions = tessaro::collect_actions(list, game, &customs);
  EXPECT_EQ(actions.size(), 2u);
  EXPECT_EQ(customs, (tessaro::CustomTexts{{0, "drawn 0"}}));
}

// Answers until its `stop_at`th call, which a stop request cuts short as a
// signal cuts a strategy's wait; says whether it was finished.
class StoppedPlayer final : public tessaro::player::Player<fake::Game> {
 public:
  // finished is shared so the test can see finish being called after the player has been moved
  // into the failable wrapper.
  StoppedPlayer(int stop_at, std::shared_ptr<bool> finished) : stop_at_(stop_at), finished_(std::move(finished)) {}
  Result<fake::Game> get_action(fake::Rules, fake::PlayerView view) override {
    // calls_ counts from 1, so stop_at 4 cuts the fourth request, which belongs to tick 3.
    if (++calls_ == stop_at_) {
      prelude::interruption::request(SIGTERM);
      return std::unexpected(PlayerError("Interrupted"));
    }
    return Reply<fake::Game>{{{static_cast<std::uint64_t>(view.me), fake::Action{1.0}}}, std::nullopt};
  }
  void finish() override { *finished_ = true; }

 private:
  int stop_at_;
  int calls_ = 0;
  std::shared_ptr<bool> finished_;
};

// The request is for the whole process, so it is made in a child process.
TEST(RunDeathTest, StopRequestEndsTheMatchWhereItStandsWithoutResults) {
  test_support::ScratchDir dir;
  // played runs in the child: only its exit code reaches the parent, so the details are printed to
  // standard error for a failing run.
  const auto played = [&] {
    fake::Options options;
    options.ticks = 10;
    auto journal = options.journal;
    auto finished = std::make_shared<bool>(false);
    auto other_calls = std::make_shared<int>(0);
    auto failable = std::make_unique<tessaro::player::failable::FailablePlayer<fake::Game, StoppedPlayer>>(
        StoppedPlayer(4, finished), 0);
    // RunEnd tells which signal stopped the match and the tick it stood at.
    const tessaro::RunEnd end = tessaro::run<fake::Game>(
        options, dir.create("game.log"), dir.create("results.txt"),
        players(std::move(failable), std::make_unique<BrokenPlayer>(other_calls)));
    const auto lines = test_support::read_lines(dir / "game.log");
    std::fprintf(stderr, "signal %d, tick %llu, %zu lines, results %d, finished %d, other asked %d times\n",
                 end.interrupted_by, static_cast<unsigned long long>(end.tick), lines.size(),
                 static_cast<int>(journal->results_written), static_cast<int>(*finished), *other_calls);
    // Rules and the views of ticks 0 to 3; the other player is not asked in the cut tick.
    return end.interrupted_by == SIGTERM && end.tick == 3 && lines.size() == 5 && journal->ticks.size() == 3 &&
           !journal->results_written && test_support::read_file(dir / "results.txt").empty() && *finished &&
           *other_calls == 3;
  };
  // _Exit ends the child at once, with no destructors or exit handlers, so the exit code alone
  // carries the verdict.
  EXPECT_EXIT(std::_Exit(played() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// Ends the process as a file that cannot be written does inside a player: at
// its `at`-th request for actions, or at its finish (`at` 0).
class FailingOutputPlayer final : public tessaro::player::Player<fake::Game> {
 public:
  explicit FailingOutputPlayer(int at) : at_(at) {}
  Result<fake::Game> get_action(fake::Rules, fake::PlayerView view) override {
    // logging::fatal ends the process; the death test below expects exit code 101 and this
    // message.
    if (++calls_ == at_) logging::fatal("Failed to write dump file", "No space left on device");
    return Reply<fake::Game>{{{static_cast<std::uint64_t>(view.me), fake::Action{1.0}}}, std::nullopt};
  }
  void finish() override {
    if (at_ == 0) logging::fatal("Failed to write time used", "No space left on device");
  }

 private:
  int at_;
  int calls_ = 0;
};

// A failure that ends the process, met deep inside a player or at the
// results, comes after the log lines the match has written: the log holds
// every one of them, whole, though nothing unwinds.
TEST(RunDeathTest, FailureThatEndsTheProcessKeepsEveryLogLineWhole) {
  struct Case {
    std::string name;
    int fail_at;  // the failing player's request, or 0: at its finish
    bool results_fail;
    std::string message;
    std::size_t lines;
  };
  // Failing at request 200 leaves the rules and the views of ticks 0 to 199, 201 lines; the other
  // two cases fail after all 300 ticks, leaving rules, 300 views and the final state, 302 lines.
  const Case cases[] = {
      {"asked for actions", 200, false, "Failed to write dump file: No space left on device", 1 + 200},
      {"finishing", 0, false, "Failed to write time used: No space left on device", 300 + 2},
      {"writing the results", -1, true, "Failed to write results", 300 + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::ScratchDir dir;
    const auto played = [&] {
      fake::Options options;
      options.ticks = 300;
      std::optional<tessaro::ResultsFile> results;
      // Writes to /dev/full fail with no space left, so creating the results succeeds and the
      // failure comes only when they are written.
      if (c.results_fail) results.emplace(*tessaro::ResultsFile::create("/dev/full"));
      tessaro::run<fake::Game>(options, dir.create("game.log"), std::move(results),
                               players(std::make_unique<FailingOutputPlayer>(c.fail_at)));
    };
    // The message is a pattern matched against the child's standard error.
    EXPECT_EXIT(played(), ::testing::ExitedWithCode(101), c.message);
    // The log is read in the parent after the child has ended, so it shows only what reached the
    // file.
    const auto lines = test_support::read_lines(dir / "game.log");
    EXPECT_EQ(lines.size(), c.lines);
    EXPECT_EQ(test_support::read_file(dir / "game.log").back(), '\n');
    // Each view parses and carries its own tick in order, so no line was cut or lost.
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const auto view = json::from_string<fake::RenderView>(lines[i]);
      ASSERT_TRUE(view.has_value()) << lines[i];
      EXPECT_EQ(view->current_tick, i - 1);
    }
  }
}

TEST(LogWriter, BufferedLinesReachTheFileWholeAndInOrder) {
  test_support::ScratchDir dir;
  // The buffer holds 16 bytes.
  auto log = tessaro::LogWriter::buffered(dir.create("buffered.log"), 16);
  log.write_line("first line\n");
  // "first line\n" is 11 bytes and fits in the buffer, so nothing has reached the file yet.
  EXPECT_EQ(test_support::read_file(dir / "buffered.log"), "");
  log.write_line("second line\n");
  // The second line, 12 bytes, would bring the buffer to 23 bytes; after this call both lines are
  // in the file, whole and in order.
  EXPECT_EQ(test_support::read_file(dir / "buffered.log"), "first line\nsecond line\n");
  log.write_line("third\n");
  // finish writes out what is still buffered, here "third\n".
  log.finish();
  EXPECT_EQ(test_support::read_file(dir / "buffered.log"), "first line\nsecond line\nthird\n");
}

}  // namespace
