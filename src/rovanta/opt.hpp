#pragma once
// The parsed command line.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace rovanta {

struct Opt {
  std::string player_1 = "tcp-31001";
  std::string player_2 = "helper";
  std::optional<std::string> player_1_name;
  std::optional<std::string> player_2_name;
  std::optional<std::string> player_1_dump;
  std::optional<std::string> player_2_dump;
  std::optional<std::string> player_1_tl;
  std::optional<std::string> player_2_tl;
  std::optional<std::uint64_t> team_size;
  std::optional<std::uint64_t> duration;
  std::optional<bool> nitro;
  std::optional<std::string> locale;
  bool noshow = false;
  std::optional<std::string> log_file;
  std::optional<std::string> replay;
  std::optional<std::string> results_file;
  std::optional<std::uint32_t> seed;
  std::optional<std::string> export_arena;
  bool start_paused = false;
  bool no_countdown = false;
  bool until_first_goal = false;
  bool vsync = false;
  std::optional<std::uint64_t> fast_forward;
  bool disable_random = false;

  bool operator==(const Opt&) const = default;
};

// Parses the process arguments. Help and version output, and usage errors, are
// printed here; the result is then the exit status: 0 after help or version,
// 1 after a usage error.
std::variant<Opt, int> parse_command_line(int argc, const char* const* argv);

// The refusal of output options (game log, results, dump and time-used files)
// given with "--replay", naming them all, or nothing.
std::optional<std::string> replay_output_error(const Opt& opt);

// The multi-line debug form logged at start-up: one field per line.
std::string debug_text(const Opt& opt);

// The check messages of whole numbers and booleans, as the parser reports them.
std::optional<std::string> unsigned_error(const std::string& text, std::uint64_t max);
std::optional<std::string> bool_error(const std::string& text);

}  // namespace rovanta
