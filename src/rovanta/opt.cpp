#include "rovanta/opt.hpp"

#include "logging/debug_text.hpp"
#include "model/options.hpp"
#include "rovanta/output_paths.hpp"
#include "rovanta/player_spec.hpp"
#include "utf8/utf8.hpp"

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <charconv>
#include <iostream>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

namespace rovanta {

std::optional<std::string> unsigned_error(const std::string& text, std::uint64_t max) {
  if (text.empty()) return "cannot parse integer from empty string";
  std::string_view digits(text);
  // A single leading plus sign is part of the decimal form.
  if (digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return "invalid digit found in string";
  for (char c : digits) {
    if (c < '0' || c > '9') return "invalid digit found in string";
  }
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error == std::errc::result_out_of_range || value > max) return "number too large to fit in target type";
  (void)end;
  return std::nullopt;
}

std::optional<std::string> bool_error(const std::string& text) {
  if (text == "true" || text == "false") return std::nullopt;
  return "provided string was not `true` or `false`";
}

namespace {

std::uint64_t parse_unsigned(std::string text) {
  if (text.front() == '+') text.erase(0, 1);
  std::uint64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// A negative number is told with what the option takes: its digits alone
// would be "invalid", which says nothing about the sign.
std::optional<std::string> negative_error(const std::string& text, std::uint64_t max) {
  if (!text.starts_with('-')) return std::nullopt;
  return fmt::format("{} is not a whole number from 0 to {}", text, max);
}

CLI::Validator unsigned_check(std::uint64_t max) {
  return CLI::Validator(
      [max](std::string& text) {
        return negative_error(text, max).value_or(unsigned_error(text, max).value_or(std::string()));
      },
      "", "unsigned");
}

// A whole number within [0, max], named with its range when it is outside.
CLI::Validator range_check(std::uint64_t max) {
  return CLI::Validator(
      [max](std::string& text) {
        if (auto negative = negative_error(text, max)) return *negative;
        auto error = unsigned_error(text, max);
        if (error && *error == unsigned_error("1", 0)) return fmt::format("must be between 0 and {}", max);
        return error.value_or(std::string());
      },
      "", "unsigned");
}

// A whole number within [0, max], named with its range when it is outside.
CLI::Validator bounded_check(std::uint64_t max) {
  return CLI::Validator(
      [max](std::string& text) {
        if (auto negative = negative_error(text, max)) return *negative;
        auto error = unsigned_error(text, max);
        if (error && *error == unsigned_error("1", 0)) {
          return fmt::format("{} is not a whole number from 0 to {}", text, max);
        }
        return error.value_or(std::string());
      },
      "", "unsigned");
}

// An empty name is no file: refused with the other usage errors, before the
// match, rather than failing once the match has been played.
CLI::Validator path_check() {
  return CLI::Validator(
      [](std::string& text) { return text.empty() ? std::string("the path is empty") : std::string(); }, "", "path");
}

// Names go into the game log and to the strategies as JSON strings, which are UTF-8.
CLI::Validator utf8_check() {
  return CLI::Validator(
      [](std::string& text) { return utf8::is_valid(text) ? std::string() : std::string("not valid UTF-8"); }, "",
      "text");
}

// One of the player kinds, so that a misspelt one is a usage error like any other.
CLI::Validator player_check() {
  return CLI::Validator([](std::string& text) { return player_spec_error(text).value_or(std::string()); }, "",
                        "player");
}

CLI::Validator bool_check() {
  return CLI::Validator([](std::string& text) { return bool_error(text).value_or(std::string()); }, "", "bool");
}

// Values are taken as text and checked by the parser with the messages above;
// they are converted once parsing has succeeded.
struct Raw {
  std::string team_size, duration, nitro, seed, fast_forward;
};

template <typename T>
std::string debug_value(const T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    return logging::debug_quoted(value);
  } else if constexpr (std::is_same_v<T, bool>) {
    return value ? "true" : "false";
  } else {
    return std::to_string(value);
  }
}

template <typename T>
std::string debug_value(const std::optional<T>& value) {
  return value ? "Some(" + debug_value(*value) + ")" : "None";
}

// The arguments as the parser should see them. It is more lenient than the
// usual long-option rules, so they are held here: a flag takes no value, not
// even "=true"; "--name=" gives the empty value rather than taking the next
// argument; and a value that looks like an option ("--p1-dump --noshow") is a
// missing value, not a file named "--noshow", except a negative number given
// to a number option, which its check then refuses by name.
std::vector<std::string> checked_arguments(const CLI::App& app, int argc, const char* const* argv) {
  std::vector<std::string> args;
  if (argc > 0) args.emplace_back(argv[0]);
  const auto looks_like_option = [](std::string_view text) { return text.size() > 1 && text.front() == '-'; };
  const auto negative_number = [](std::string_view text) {
    return text.size() > 1 && text.front() == '-' && text[1] >= '0' && text[1] <= '9';
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") {
      // Everything after it is positional, which the parser rejects itself.
      for (; i < argc; ++i) args.emplace_back(argv[i]);
      break;
    }
    if (!arg.starts_with("--")) {
      args.emplace_back(arg);
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string name(arg.substr(0, equals));
    const CLI::Option* option = app.get_option_no_throw(name);
    if (option == nullptr) {
      args.emplace_back(arg);  // unknown: the parser reports it
      continue;
    }
    const bool takes_value = option->get_items_expected_max() > 0;
    if (!takes_value) {
      if (equals != std::string_view::npos) throw CLI::ArgumentMismatch(name + ": takes no value");
      args.emplace_back(arg);
      continue;
    }
    if (equals != std::string_view::npos) {
      // The value is the whole rest, even when it is empty.
      args.emplace_back(name);
      args.emplace_back(arg.substr(equals + 1));
      continue;
    }
    args.emplace_back(arg);
    if (i + 1 < argc) {
      const bool number = option->get_type_name() == "NUMBER";
      if (looks_like_option(argv[i + 1]) && !(number && negative_number(argv[i + 1]))) {
        throw CLI::ArgumentMismatch::TypedAtLeast(name, 1, option->get_type_name());
      }
      args.emplace_back(argv[++i]);
    }
  }
  return args;
}

}  // namespace

std::variant<Opt, int> parse_command_line(int argc, const char* const* argv) {
  Opt opt;
  Raw raw;
  CLI::App app{"Runs a match of the robot ball game between two players, in a window or headless.", "rovanta"};
  app.set_version_flag("--version", "rovanta 1.1.1");
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::Throw);

  const auto text = [&](const char* name, auto& field, const char* help = "") {
    return app.add_option(name, field, help)->type_name("TEXT");
  };
  const auto path = [&](const char* name, std::optional<std::string>& field, const char* help) {
    return text(name, field, help)->check(path_check());
  };
  const auto number = [&](const char* name, std::string& field, std::uint64_t max, const char* help = "") {
    return app.add_option(name, field, help)->type_name("NUMBER")->check(unsigned_check(max));
  };
  const auto flag = [&](const char* name, bool& field, const char* help = "") {
    return app.add_flag(name, field, help)->disable_flag_override()->multi_option_policy(CLI::MultiOptionPolicy::Throw);
  };
  constexpr auto u64_max = std::numeric_limits<std::uint64_t>::max();

  text("--p1", opt.player_1,
       "Player 1: tcp-PORT, tcp-PORT-strict, helper, go_to_ball, keyboard or empty (see Players below)")
      ->capture_default_str()
      ->check(player_check());
  text("--p2", opt.player_2, "Player 2: the same kinds as --p1")->capture_default_str()->check(player_check());
  text("--p1-name", opt.player_1_name,
       "Player 1's name on screen and in the game log (default: Player 1, or player 1 in the log)")
      ->check(utf8_check());
  text("--p2-name", opt.player_2_name,
       "Player 2's name on screen and in the game log (default: Player 2, or player 2 in the log)")
      ->check(utf8_check());
  path("--p1-dump", opt.player_1_dump,
       "File that receives every line sent to player 1's TCP strategy (default: none)");
  path("--p2-dump", opt.player_2_dump,
       "File that receives every line sent to player 2's TCP strategy (default: none)");
  path("--p1-tl", opt.player_1_tl,
       "File that receives the milliseconds player 1's -strict TCP strategy used, at the end (default: none)");
  path("--p2-tl", opt.player_2_tl,
       "File that receives the milliseconds player 2's -strict TCP strategy used, at the end (default: none)");
  auto* team_size = app.add_option("--team-size", raw.team_size, "Robots per player, 0 to 100 (default: 2)")
                        ->type_name("NUMBER")
                        ->check(range_check(rovanta_model::max_team_size));
  // The rules carry the tick limit as a signed 32-bit number.
  auto* duration = app.add_option("--duration", raw.duration,
                                  "Length of the match in ticks, 0 to 2147483647, 60 ticks a second (default: 18000, "
                                  "5 minutes)")
                       ->type_name("NUMBER")
                       ->check(bounded_check(std::numeric_limits<std::int32_t>::max()));
  auto* nitro = app.add_option("--nitro", raw.nitro, "Nitro packs on the field: true or false (default: false)")
                    ->type_name("BOOL")
                    ->check(bool_check());
  text("--lang", opt.locale, "Language of the window's texts: ru or en (default: the system's)");
  flag("--noshow", opt.noshow, "Disable visualization: play the match headless (default: off)");
  path("--log-file", opt.log_file, "Path to game log to save: the rules, then one JSON line per tick (default: none)");
  path("--replay", opt.replay, "Path to game log to replay, in the window (default: none)");
  path("--results-file", opt.results_file,
       "File that receives place:score:verdict of each player, then the seed (default: none)");
  auto* seed = number("--seed", raw.seed, std::numeric_limits<std::uint32_t>::max(),
                      "Seed of the match, 0 to 4294967295 (default: drawn at random)");
  path("--export-arena", opt.export_arena, "Path to file to export arena obj, from the window (default: none)");
  flag("--start-paused", opt.start_paused, "Open the window with playback paused (default: off)");
  flag("--no-countdown", opt.no_countdown,
       "No 3-second countdown in the window before kick-off and after goals (default: off)");
  flag("--until-first-goal", opt.until_first_goal, "Finish game after first goal scored (default: off)");
  flag("--vsync", opt.vsync, "Turn VSync on (default: off)");
  auto* fast_forward = number("--fast-forward", raw.fast_forward, u64_max,
                              "Fast-forward to tick: the window starts showing at that tick (default: 0)");
  flag("--disable-random", opt.disable_random,
       "No randomness: fixed start positions and bounces, seed 0 (default: off)");
  app.footer(
      "Players:\n"
      "  tcp-PORT         a strategy program that connects to 127.0.0.1:PORT within 60 s of the first tick\n"
      "                   and speaks the protocol in the README's \"Writing a strategy\"\n"
      "  tcp-PORT-strict  the same, with a reply timeout of 20 s and a thinking-time budget of\n"
      "                   20 ms per tick plus 20 s (380 s for 18000 ticks); without -strict the\n"
      "                   reply timeout is 100500 s and there is no budget\n"
      "  helper           built-in strategy: an attacker and a goalkeeper\n"
      "  go_to_ball       built-in strategy: every robot runs at the ball\n"
      "  keyboard         you, in the window: W/A/S/D, Space jumps, left Shift gives nitro\n"
      "  empty            a player that never moves\n"
      "A relative path is taken from the program's own folder.");

  try {
    const std::vector<std::string> args = checked_arguments(app, argc, argv);
    std::vector<const char*> pointers;
    for (const std::string& arg : args) pointers.push_back(arg.c_str());
    app.parse(static_cast<int>(pointers.size()), pointers.data());
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error);
    return status == 0 ? 0 : 1;
  }
  // A replay is only ever shown; headless, it would silently play a new match instead.
  if (opt.noshow && opt.replay) {
    std::cerr << "--replay cannot be used with --noshow: a game log is replayed only in the window\n";
    return 1;
  }
  // The arena is exported by the window's viewer; headless, nothing would be written.
  if (opt.noshow && opt.export_arena) {
    std::cerr << "--export-arena cannot be used with --noshow: the arena is exported only from the window\n";
    return 1;
  }
  if (auto conflict = output_path_conflict(opt)) {
    std::cerr << *conflict << "\n";
    return 1;
  }
  // A replay only reads: refused here, before any file named with it is
  // created or truncated.
  if (auto refused = replay_output_error(opt)) {
    std::cerr << *refused << "\n";
    return 1;
  }
  if (team_size->count() > 0) opt.team_size = parse_unsigned(raw.team_size);
  if (duration->count() > 0) opt.duration = parse_unsigned(raw.duration);
  if (nitro->count() > 0) opt.nitro = raw.nitro == "true";
  if (seed->count() > 0) opt.seed = static_cast<std::uint32_t>(parse_unsigned(raw.seed));
  if (fast_forward->count() > 0) opt.fast_forward = parse_unsigned(raw.fast_forward);
  return opt;
}

std::optional<std::string> replay_output_error(const Opt& opt) {
  if (!opt.replay) return std::nullopt;
  const std::pair<const char*, const std::optional<std::string>*> outputs[] = {
      {"--log-file", &opt.log_file},   {"--results-file", &opt.results_file}, {"--p1-dump", &opt.player_1_dump},
      {"--p2-dump", &opt.player_2_dump}, {"--p1-tl", &opt.player_1_tl},         {"--p2-tl", &opt.player_2_tl},
  };
  std::string named;
  for (const auto& [option, path] : outputs) {
    if (!path->has_value()) continue;
    if (!named.empty()) named += ", ";
    named += option;
  }
  if (named.empty()) return std::nullopt;
  return "--replay writes no file and cannot be used with " + named;
}

std::string debug_text(const Opt& opt) {
  std::string out = "Opt {\n";
  const auto line = [&](const char* name, const auto& value) {
    out += fmt::format("    {}: {},\n", name, debug_value(value));
  };
  line("player_1", opt.player_1);
  line("player_2", opt.player_2);
  line("player_1_name", opt.player_1_name);
  line("player_2_name", opt.player_2_name);
  line("player_1_dump", opt.player_1_dump);
  line("player_2_dump", opt.player_2_dump);
  line("player_1_tl", opt.player_1_tl);
  line("player_2_tl", opt.player_2_tl);
  line("team_size", opt.team_size);
  line("duration", opt.duration);
  line("nitro", opt.nitro);
  line("locale", opt.locale);
  line("noshow", opt.noshow);
  line("log_file", opt.log_file);
  line("replay", opt.replay);
  line("results_file", opt.results_file);
  line("seed", opt.seed);
  line("export_arena", opt.export_arena);
  line("start_paused", opt.start_paused);
  line("no_countdown", opt.no_countdown);
  line("until_first_goal", opt.until_first_goal);
  line("vsync", opt.vsync);
  line("fast_forward", opt.fast_forward);
  line("disable_random", opt.disable_random);
  out += "}";
  return out;
}

}  // namespace rovanta
