/*
 * Tests the command-line parser through test_support::parse, which yields either an Opt or an exit
 * status. A usage error must give status 1 and print a message on standard error naming the
 * option. That message is followed by a pointer to --help, except when a pair of options is
 * refused. --help and --version give status 0. The other tests pin down the accepted player kinds,
 * the defaults and value forms, the number and boolean check messages, the ranges stated in the
 * help, and the layout of the debug text.
 */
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
  // Each case must end parsing with a status rather than an Opt. Repeated options, flags given a
  // value, an option followed by another option instead of its value, stray positionals and
  // unknown options all count as usage errors. 4294967296 is one above the seed's top of
  // 4294967295.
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
    // Every case has at least one argument, so front() names the failing case.
    ASSERT_TRUE(std::holds_alternative<int>(result)) << c.args.front();
    EXPECT_EQ(std::get<int>(result), c.status) << c.args.front();
  }
}

// A usage error says what is wrong with which option, then points to the help.
TEST(CommandLine, UsageErrorsNameTheOptionAndWhatItTakes) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
    bool points_to_help = true;  // refusals of option pairs stand alone, as --replay with --noshow does
  };
  // The full list of accepted player forms, appended to every refused --p1 or --p2 value.
  const std::string kinds = "tcp-PORT, tcp-PORT-strict, helper, go_to_ball, keyboard or empty";
  // Port refusals pass on the integer parser's own wording. "tcp-31001-Strict" fails on its digits
  // because the suffix check is case-sensitive. A minus sign is refused even on -0.
  const Case cases[] = {
      {{"--p1", "foo"}, "--p1: \"foo\" is not a player: " + kinds},
      {{"--p2", "Helper"}, "--p2: \"Helper\" is not a player: " + kinds},
      {{"--p1", "keyboard "}, "--p1: \"keyboard \" is not a player: " + kinds},
      {{"--p2", ""}, "--p2: \"\" is not a player: " + kinds},
      {{"--p1", "tcp-"}, "--p1: \"tcp-\" has no port from 0 to 65535: cannot parse integer from empty string"},
      {{"--p1", "tcp-70000"},
       "--p1: \"tcp-70000\" has no port from 0 to 65535: number too large to fit in target type"},
      {{"--p2", "tcp-31001-Strict"},
       "--p2: \"tcp-31001-Strict\" has no port from 0 to 65535: invalid digit found in string"},
      // The rules carry the tick limit as a signed 32-bit number.
      {{"--duration", "-5"}, "--duration: -5 is not a whole number from 0 to 2147483647"},
      {{"--duration=-5"}, "--duration: -5 is not a whole number from 0 to 2147483647"},
      {{"--duration", "2147483648"}, "--duration: 2147483648 is not a whole number from 0 to 2147483647"},
      {{"--duration", "99999999999999999999999"},
       "--duration: 99999999999999999999999 is not a whole number from 0 to 2147483647"},
      {{"--duration", "2x"}, "--duration: invalid digit found in string"},
      // An empty name is no file: refused before the match rather than after it.
      {{"--results-file", ""}, "--results-file: the path is empty"},
      {{"--results-file="}, "--results-file: the path is empty"},
      {{"--log-file", ""}, "--log-file: the path is empty"},
      {{"--p1-dump", ""}, "--p1-dump: the path is empty"},
      {{"--p2-dump", ""}, "--p2-dump: the path is empty"},
      {{"--p1-tl", ""}, "--p1-tl: the path is empty"},
      {{"--p2-tl", ""}, "--p2-tl: the path is empty"},
      {{"--replay", ""}, "--replay: the path is empty"},
      {{"--export-arena", ""}, "--export-arena: the path is empty"},
      {{"--team-size", "-1"}, "--team-size: -1 is not a whole number from 0 to 100"},
      {{"--seed", "-1"}, "--seed: -1 is not a whole number from 0 to 4294967295"},
      {{"--fast-forward", "-0"}, "--fast-forward: -0 is not a whole number from 0 to 18446744073709551615"},
      {{"--seed", "-1.5"}, "--seed: -1.5 is not a whole number from 0 to 4294967295"},
      {{"--export-arena", "arena.obj", "--noshow"},
       "--export-arena cannot be used with --noshow: the arena is exported only from the window", false},
  };
  for (const Case& c : cases) {
    // Standard error is captured around this one parse, so the checks see only this case's output.
    testing::internal::CaptureStderr();
    const auto result = parse(c.args);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(std::holds_alternative<int>(result)) << c.message;
    EXPECT_EQ(std::get<int>(result), 1) << c.message;
    // The message must be followed by a newline, so a message with extra text after it fails.
    EXPECT_NE(err.find(c.message + "\n"), std::string::npos) << err;
    // The help pointer's presence must equal points_to_help exactly: it is required for a single
    // option's error and forbidden for the --export-arena with --noshow refusal.
    EXPECT_EQ(err.find("Run with --help for more information.") != std::string::npos, c.points_to_help) << err;
  }
}

TEST(CommandLine, EveryPlayerKindIsAccepted) {
  // Covers both port bounds, 0 and 65535, and the -strict suffix; each spec must come back
  // unchanged as both player strings.
  for (const char* spec : {"empty", "helper", "go_to_ball", "keyboard", "tcp-0", "tcp-31001", "tcp-65535-strict",
                           "tcp-tcp-5-strict-strict"}) {
    const auto result = parse({"--p1", spec, "--p2", spec});
    ASSERT_TRUE(std::holds_alternative<Opt>(result)) << spec;
    EXPECT_EQ(std::get<Opt>(result).player_1, spec);
    EXPECT_EQ(std::get<Opt>(result).player_2, spec);
  }
}

TEST(CommandLine, ValuesAndDefaults) {
  auto defaults = parse({});
  ASSERT_TRUE(std::holds_alternative<Opt>(defaults));
  // Comparing against Opt{} ties the parser's defaults to the struct's own initialisers.
  EXPECT_EQ(std::get<Opt>(defaults), Opt{});
  EXPECT_EQ(std::get<Opt>(defaults).player_1, "tcp-31001");
  EXPECT_EQ(std::get<Opt>(defaults).player_2, "helper");

  // The top of --duration's range, the largest signed 32-bit value, must be kept whole.
  EXPECT_EQ(std::get<Opt>(parse({"--duration", "2147483647"})).duration, 2147483647u);

  // Mixes the --opt=value and --opt value forms. A leading + is accepted (duration 100). An empty
  // value after = is kept as an empty name. A value starting with - is taken after =. Only the
  // first = splits, so the dump path is a=b.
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
  // The second argument is the largest value accepted: 11 against 10 overflows, 10 passes, and a
  // lone + has no digits.
  EXPECT_EQ(rovanta::unsigned_error("", 10), "cannot parse integer from empty string");
  EXPECT_EQ(rovanta::unsigned_error("1a", 10), "invalid digit found in string");
  EXPECT_EQ(rovanta::unsigned_error("+", 10), "invalid digit found in string");
  EXPECT_EQ(rovanta::unsigned_error("11", 10), "number too large to fit in target type");
  EXPECT_EQ(rovanta::unsigned_error("99999999999999999999999", UINT64_MAX), "number too large to fit in target type");
  EXPECT_EQ(rovanta::unsigned_error("10", 10), std::nullopt);
  // Only lowercase true or false pass.
  EXPECT_EQ(rovanta::bool_error("yes"), "provided string was not `true` or `false`");
  EXPECT_EQ(rovanta::bool_error("true"), std::nullopt);
}

// Each number option states its range in the help, as its refusal does.
TEST(CommandLine, HelpStatesTheRangeOfEveryBoundedNumber) {
  // Help goes to standard output, and parse still ends with a status, not an Opt.
  testing::internal::CaptureStdout();
  const auto result = parse({"--help"});
  const std::string help = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(std::holds_alternative<int>(result));
  // In order, these are the ranges of --team-size, --duration and --seed.
  for (const char* range : {"0 to 100", "0 to 2147483647", "0 to 4294967295"}) {
    EXPECT_NE(help.find(range), std::string::npos) << range << "\n" << help;
  }
}

TEST(CommandLine, DebugFormHasOneFieldPerLineInDeclarationOrder) {
  Opt opt;
  opt.seed = 0;
  opt.player_2_name = "Bob \"B\"";
  opt.log_file = "bad\xff.log";  // a name that is not UTF-8 shows its own bytes
  const std::string text = rovanta::debug_text(opt);
  // Strings are quoted with inner quotes escaped, absent optionals show as None and present ones
  // as Some(...), each field indented four spaces.
  EXPECT_TRUE(text.starts_with("Opt {\n    player_1: \"tcp-31001\",\n    player_2: \"helper\",\n"
                               "    player_1_name: None,\n    player_2_name: Some(\"Bob \\\"B\\\"\"),\n"))
      << text;
  EXPECT_NE(text.find("\n    noshow: false,\n"), std::string::npos);
  EXPECT_NE(text.find("\n    seed: Some(0),\n"), std::string::npos);
  EXPECT_NE(text.find("\n    log_file: Some(\"bad\\xff.log\"),\n"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("\n    disable_random: false,\n}"));
  // One newline after "Opt {" and one after each field, so Opt has 24 fields.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
}

}  // namespace
