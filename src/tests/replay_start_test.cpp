// What the program decides before a replay is shown: the output options it
// refuses, the words shown while the log has no first view, and the rate a
// log whose rules give 0 ticks per second plays at.
#include "rovanta/opt.hpp"
#include "rovanta/renderer_factory.hpp"
#include "rovanta/replay_screen.hpp"
#include "support/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

using test_support::parse;

// Each case is parsed with stderr captured. An accepted case must yield an Opt, and a refused one
// must yield the int 1 and print exactly its refusal plus a newline. The refusal lists the output
// options in the order they were given, e.g. --p1-dump, --p2-dump, --p1-tl. The last case shows
// that the same options are accepted without --replay.
TEST(ReplayOptions, OutputOptionsAreRefusedWithTheirNames) {
  struct Case {
    std::vector<std::string> args;
    std::string refusal;  // empty: accepted
  };
  const Case cases[] = {
      {{"--replay", "a.log"}, ""},
      {{"--replay", "a.log", "--export-arena", "arena.obj", "--lang", "ru"}, ""},
      {{"--replay", "a.log", "--log-file", "b.log"}, "--replay writes no file and cannot be used with --log-file"},
      {{"--replay", "a.log", "--results-file", "r.txt", "--p2-tl", "t"},
       "--replay writes no file and cannot be used with --results-file, --p2-tl"},
      {{"--replay", "a.log", "--p1-dump", "d1", "--p2-dump", "d2", "--p1-tl", "t1"},
       "--replay writes no file and cannot be used with --p1-dump, --p2-dump, --p1-tl"},
      {{"--log-file", "b.log", "--results-file", "r.txt"}, ""},
  };
  for (const Case& c : cases) {
    // Stderr is captured so a refusal can be compared whole; for an accepted case it is shown with
    // the failure to explain it.
    testing::internal::CaptureStderr();
    const auto result = parse(c.args);
    const std::string err = testing::internal::GetCapturedStderr();
    if (c.refusal.empty()) {
      // The case's last argument goes into the failure message to tell the accepted cases apart.
      EXPECT_TRUE(std::holds_alternative<rovanta::Opt>(result)) << c.args.back() << "\n" << err;
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<int>(result)) << c.refusal;
    EXPECT_EQ(std::get<int>(result), 1);
    EXPECT_EQ(err, c.refusal + "\n");
  }
}

TEST(ReplayWaiting, SaysWhichRecordOfWhichLogInTheLanguage) {
  struct Case {
    int record;
    std::string locale;
    std::string first_line;
  };
  const Case cases[] = {
      {1, "en", "Waiting for the rules (the first record) of the game log"},
      {2, "en", "Waiting for the first view (the second record) of the game log"},
      {1, "ru", "Ожидание правил (первая запись) в журнале игры"},
      {2, "ru", "Ожидание первого кадра (вторая запись) в журнале игры"},
      {2, "RU", "Waiting for the first view (the second record) of the game log"},
  };
  for (const Case& c : cases) {
    const auto lines =
        rovanta::startup::waiting_text(c.record, rovanta_abstract_renderer::ui::texts::for_locale(c.locale), "\"game.log\"");
    EXPECT_EQ(lines[0], c.first_line);
    EXPECT_EQ(lines[1], "\"game.log\"");
  }
}

TEST(ReplayRules, ZeroTicksPerSecondPlaysAtAStatedFallback) {
  struct Case {
    std::uint64_t rules_rate;
    std::uint64_t view_rate;
    std::uint64_t played;
  };
  // Each case is rules rate, view rate, expected rate. A nonzero rules rate wins (60 over 30, or
  // 120 when the view gives 0). A zero rules rate takes the view's rate (30), and when both are 0
  // the result is 60.
  const Case cases[] = {{60, 30, 60}, {0, 30, 30}, {0, 0, 60}, {120, 0, 120}};
  for (const Case& c : cases) {
    rovanta_model::client_view::Rules rules;
    rules.TICKS_PER_SECOND = c.rules_rate;
    rovanta_model::render_view::Game view;
    view.ticks_per_second = c.view_rate;
    EXPECT_EQ(rovanta::startup::playable_rules(rules, view).TICKS_PER_SECOND, c.played)
        << c.rules_rate << " " << c.view_rate;
  }
}

}  // namespace
