#include "rovanta/opt.hpp"
#include "support/command_line.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using rovanta::Opt;

using test_support::parse;

TEST(CommandLine, UsageErrorsEndWithStatusOneAndHelpWithZero) {
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {
      {{"--nitro", "yes"}, 1},
      {{"--nitro", "TRUE"}, 1},
      {{"--seed", "4294967296"}, 1},
      {{"--seed", "-1"}, 1},
      {{"--duration", ""}, 1},
      {{"--team-size", "2x"}, 1},
      {{"--p1", "helper", "--p1", "empty"}, 1},
      {{"--noshow", "--noshow"}, 1},
      {{"--noshow=false"}, 1},
      {{"--vsync=true"}, 1},  // a flag takes no value at all
      {{"--seed="}, 1},
      {{"--p1-dump", "--noshow"}, 1},  // a missing value, not a file named "--noshow"
      {{"--p1-name", "-x"}, 1},
      {{"--seed"}, 1},
      {{"--bogus"}, 1},
      {{"-p"}, 1},
      {{"--p1", "a", "b"}, 1},
      {{"--help"}, 0},
      {{"--version"}, 0},
  };
  for (const Case& c : cases) {
    auto result = parse(c.args);
    ASSERT_TRUE(std::holds_alternative<int>(result)) << c.args.front();
    EXPECT_EQ(std::get<int>(result), c.status) << c.args.front();
  }
}

TEST(CommandLine, ValuesAndDefaults) {
  auto defaults = parse({});
  ASSERT_TRUE(std::holds_alternative<Opt>(defaults));
  EXPECT_EQ(std::get<Opt>(defaults), Opt{});
  EXPECT_EQ(std::get<Opt>(defaults).player_1, "tcp-31001");
  EXPECT_EQ(std::get<Opt>(defaults).player_2, "helper");

  auto given = parse({"--p1=go_to_ball", "--p2", "empty", "--nitro", "false", "--seed", "0", "--duration=+100",
                      "--team-size", "3", "--fast-forward", "18446744073709551615", "--noshow", "--vsync",
                      "--log-file", "game.log", "--p1-name=", "--p2-name=-x", "--p2-dump=a=b"});
  ASSERT_TRUE(std::holds_alternative<Opt>(given));
  const Opt& opt = std::get<Opt>(given);
  EXPECT_EQ(opt.player_1, "go_to_ball");
  EXPECT_EQ(opt.player_2, "empty");
  EXPECT_EQ(opt.nitro, false);
  EXPECT_EQ(opt.seed, 0u);
  EXPECT_EQ(opt.duration, 100u);
  EXPECT_EQ(opt.team_size, 3u);
  EXPECT_EQ(opt.fast_forward, 18446744073709551615u);
  EXPECT_TRUE(opt.noshow);
  EXPECT_TRUE(opt.vsync);
  EXPECT_FALSE(opt.start_paused);
  EXPECT_EQ(opt.log_file, "game.log");
  EXPECT_EQ(opt.player_1_name, "");
  EXPECT_EQ(opt.player_2_name, "-x");
  EXPECT_EQ(opt.player_2_dump, "a=b");
}

TEST(CommandLine, CheckMessagesOfNumbersAndBooleans) {
  EXPECT_EQ(rovanta::unsigned_error("", 10), "cannot parse integer from empty string");
  EXPECT_EQ(rovanta::unsigned_error("1a", 10), "invalid digit found in string");
  EXPECT_EQ(rovanta::unsigned_error("+", 10), "invalid digit found in string");
  EXPECT_EQ(rovanta::unsigned_error("11", 10), "number too large to fit in target type");
  EXPECT_EQ(rovanta::unsigned_error("99999999999999999999999", UINT64_MAX), "number too large to fit in target type");
  EXPECT_EQ(rovanta::unsigned_error("10", 10), std::nullopt);
  EXPECT_EQ(rovanta::bool_error("yes"), "provided string was not `true` or `false`");
  EXPECT_EQ(rovanta::bool_error("true"), std::nullopt);
}

TEST(CommandLine, DebugFormHasOneFieldPerLineInDeclarationOrder) {
  Opt opt;
  opt.seed = 0;
  opt.player_2_name = "Bob \"B\"";
  const std::string text = rovanta::debug_text(opt);
  EXPECT_TRUE(text.starts_with("Opt {\n    player_1: \"tcp-31001\",\n    player_2: \"helper\",\n"
                               "    player_1_name: None,\n    player_2_name: Some(\"Bob \\\"B\\\"\"),\n"))
      << text;
  EXPECT_NE(text.find("\n    noshow: false,\n"), std::string::npos);
  EXPECT_NE(text.find("\n    seed: Some(0),\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("\n    disable_random: false,\n}"));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
}

}  // namespace
