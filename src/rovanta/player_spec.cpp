/*
 * Turns player specification texts into players. The command line checks each text with
 * player_spec_error. bind_player_port binds TCP ports early. build_player later makes each player
 * and moves that player's listener, dump file and time-used file out of StartupState with
 * std::exchange, so each slot is consumed once and left empty. A replay calls only
 * apply_to_replay, which records a keyboard player's slot and the robot its camera follows.
 */
#include "rovanta/player_spec.hpp"

#include "logging/debug_text.hpp"
#include "logging/fatal.hpp"
#include "logging/log.hpp"
#include "rovanta/opt.hpp"
#include "rovanta/strategies/strategy.hpp"
#include "tessaro/player/empty_player.hpp"
#include "tessaro/player/failable.hpp"
#include "tessaro/player/tcp_player.hpp"
#include "tessaro/player/time_limit.hpp"

#include <chrono>
#include <memory>
#include <string>

namespace rovanta {
namespace {

using Game = rovanta_model::Game;
using tessaro::player::BoxedPlayer;

constexpr std::string_view tcp_prefix = "tcp-";
constexpr std::string_view strict_suffix = "-strict";

// Ends the thread with the parse error; both callers reach it only with a text that starts with
// "tcp-".
TcpSpec checked_tcp_spec(std::string_view spec) {
  const auto tcp = parse_tcp_spec(spec);
  if (!tcp) logging::fatal("Invalid port in player specification " + logging::debug_quoted(spec), tcp.error());
  return *tcp;
}

// The file a message is about, as start-up names it: ": \"d1.txt\" (/abs/d1.txt)".
std::string named(const std::optional<std::string>& path) {
  return path ? ": " + logging::debug_path(*path) : std::string();
}

// The dump file is taken even before the port is parsed. A listener bound earlier by
// bind_player_port is reused, and the port is bound here only when the slot is empty. A strict
// player gets the 20 s reply timeout, any other the relaxed one.
BoxedPlayer<Game> build_tcp_player(std::uint64_t player_index, std::string_view spec, StartupState& state) {
  using tessaro::player::tcp::Listener;
  using tessaro::player::tcp::TcpPlayer;
  std::optional<prelude::File> dump = std::exchange(state.dump_files[player_index], std::nullopt);
  const TcpSpec tcp = checked_tcp_spec(spec);
  std::optional<Listener> listener = std::exchange(state.listeners[player_index], std::nullopt);
  if (!listener) listener.emplace(Listener::bind(tcp.port));
  const double timeout = tcp.strict ? strict_reply_timeout_seconds : relaxed_reply_timeout_seconds;
  BoxedPlayer<Game> player = std::make_unique<tessaro::player::failable::FailablePlayer<Game, BoxedPlayer<Game>>>(
      std::make_unique<TcpPlayer<Game>>(
          std::move(*listener), std::move(dump), std::chrono::duration<double>(timeout),
          tessaro::player::tcp::AcceptPolicy{}, tessaro::player::stream::StreamOptions{},
          "Failed to write dump file of player " + std::to_string(player_index + 1) +
              named(state.dump_paths[player_index])),
      player_index);
  // Only a strict player is also wrapped in a time limit, and only it takes the time-used file.
  if (!tcp.strict) return player;
  return std::make_unique<tessaro::player::time_limit::TimeLimitedPlayer<Game, BoxedPlayer<Game>>>(
      std::move(player), strict_time_limit_seconds(state.options.max_tick_count),
      std::exchange(state.tl_files[player_index], std::nullopt), player_index,
      "Failed to write time used" + named(state.tl_paths[player_index]));
}

// Each call makes a fresh empty action map shared by the returned player and the viewer slot. The
// camera robot is player_index * team_size + 1; e.g. index 1 with team size 2 gives robot 3.
ActionCell claim_keyboard(std::uint64_t player_index, StartupState& state) {
  ActionCell actions(std::map<std::uint64_t, rovanta_model::Action>{});
  // The slot names the last keyboard player built.
  state.keyboard.reset();
  state.keyboard.emplace(KeyboardSlot{player_index, actions});
  state.camera_follow_robot = player_index * state.options.team_size + 1;
  return actions;
}

}  // namespace

// strict is read from the whole text before any suffix is removed. For example, "tcp-31001-strict"
// gives port 31001, strict, and "tcp-tcp-7" gives port 7, not strict. unsigned_error checks the
// remaining text against 65535 before stoul runs, and a leading '+' is dropped for stoul.
std::expected<TcpSpec, std::string> parse_tcp_spec(std::string_view spec) {
  const bool strict = spec.ends_with(strict_suffix);
  std::string_view port = spec;
  while (port.starts_with(tcp_prefix)) port.remove_prefix(tcp_prefix.size());
  while (port.ends_with(strict_suffix)) port.remove_suffix(strict_suffix.size());
  const std::string text(port);
  if (auto error = unsigned_error(text, 65535)) return std::unexpected(*error);
  return TcpSpec{static_cast<std::uint16_t>(std::stoul(text[0] == '+' ? text.substr(1) : text)), strict};
}

std::optional<std::string> player_spec_error(std::string_view spec) {
  // The fixed names and the strategies are accepted before the tcp form is tried.
  if (spec == "empty" || spec == "keyboard" || strategies::parse(spec)) return std::nullopt;
  if (spec.starts_with(tcp_prefix)) {
    const auto tcp = parse_tcp_spec(spec);
    if (tcp) return std::nullopt;
    return logging::debug_quoted(spec) + " has no port from 0 to 65535: " + tcp.error();
  }
  return logging::debug_quoted(spec) +
         " is not a player: tcp-PORT, tcp-PORT-strict, helper, go_to_ball, keyboard or empty";
}

void bind_player_port(std::uint64_t player_index, const std::string& spec, StartupState& state) {
  if (!spec.starts_with(tcp_prefix)) return;
  state.listeners[player_index].emplace(tessaro::player::tcp::Listener::bind(checked_tcp_spec(spec).port));
}

void apply_to_replay(std::uint64_t player_index, const std::string& spec, StartupState& state) {
  if (spec == "keyboard") claim_keyboard(player_index, state);
}

// The limit is 20 ms per tick plus 20 s; e.g. 18000 ticks give (18000 * 20 + 20000) / 1000 = 380
// s.
double strict_time_limit_seconds(std::uint64_t max_tick_count) {
  return (static_cast<double>(max_tick_count) * 20.0 + 20000.0) / 1000.0;
}

BoxedPlayer<Game> build_player(std::uint64_t player_index, const std::string& spec, StartupState& state) {
  if (spec == "empty") return std::make_unique<tessaro::player::EmptyPlayer<Game>>();
  if (auto strategy = strategies::parse(spec)) return strategy;
  if (spec == "keyboard") return std::make_unique<KeyboardPlayer>(claim_keyboard(player_index, state));
  if (spec.starts_with(tcp_prefix)) return build_tcp_player(player_index, spec, state);
  logging::fatal("Unknown player specification " + logging::debug_quoted(spec));
}

}  // namespace rovanta
