#pragma once
// Player specifications: "empty", "helper", "go_to_ball", "keyboard" and
// "tcp-PORT" with an optional "-strict" suffix.
#include "model/game.hpp"
#include "prelude/file.hpp"
#include "rovanta/keyboard_player.hpp"
#include "tessaro/player/player.hpp"
#include "tessaro/player/socket.hpp"

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace rovanta {

// The keyboard player's index and its shared action map, for the viewer.
struct KeyboardSlot {
  std::uint64_t player_index;
  ActionCell actions;
};

// What start-up owns while it builds the players.
struct StartupState {
  explicit StartupState(const rovanta_model::Options& model_options) : options(model_options) {}

  const rovanta_model::Options& options;
  // Created from "p1-dump"/"p2-dump" and "p1-tl"/"p2-tl"; a TCP player takes its own.
  std::array<std::optional<prelude::File>, 2> dump_files;
  std::array<std::optional<prelude::File>, 2> tl_files;
  // The names those files were given, for the messages about them.
  std::array<std::optional<std::string>, 2> dump_paths;
  std::array<std::optional<std::string>, 2> tl_paths;
  // Bound before any output file is made, so a port that is taken ends the
  // start while every file is still as it was; a TCP player takes its own.
  std::array<std::optional<tessaro::player::tcp::Listener>, 2> listeners;
  std::optional<KeyboardSlot> keyboard;
  // The robot the viewer's camera follows at first (a keyboard player's first robot).
  std::optional<std::uint64_t> camera_follow_robot;
};

struct TcpSpec {
  std::uint16_t port;
  bool strict;
};

// The "tcp-" form: the port is what remains after every leading "tcp-" and
// every trailing "-strict" is removed; strict when the text ends with "-strict".
std::expected<TcpSpec, std::string> parse_tcp_spec(std::string_view spec);

// The reply timeout and the time limit of a strict TCP player.
inline constexpr double strict_reply_timeout_seconds = 20.0;
inline constexpr double relaxed_reply_timeout_seconds = 100500.0;
double strict_time_limit_seconds(std::uint64_t max_tick_count);

// Why a text is no player specification ("\"foo\" is not a player: ..."), or
// nothing: the command line refuses such a text as a usage error.
std::optional<std::string> player_spec_error(std::string_view spec);

// Binds the port of a "tcp-" specification into the player's listener slot
// (anything else binds nothing); a port that cannot be bound ends the thread
// ("Failed to listen port 31001: ...").
void bind_player_port(std::uint64_t player_index, const std::string& spec, StartupState& state);

// A replay makes no player: of the specifications only a keyboard player's
// slot and first camera reach the viewer. No port is bound.
void apply_to_replay(std::uint64_t player_index, const std::string& spec, StartupState& state);

// Builds one player, over the port bound for it if there is one; an unknown
// specification or a bad port ends the thread.
tessaro::player::BoxedPlayer<rovanta_model::Game> build_player(std::uint64_t player_index, const std::string& spec,
                                                               StartupState& state);

}  // namespace rovanta
