#pragma once
// The game interface: what a turn-based game must offer so that the framework
// can run it. Checked by the compiler, so the game depends on no framework
// header and a type that lacks an operation fails with a readable message.
#include "json/json.hpp"
#include "prelude/file.hpp"

#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace tessaro {

// The actions of one player in one tick, by robot id.
template <typename Action>
using ActionMap = std::map<std::uint64_t, Action>;

// The actions of one tick, by player index; a player whose call failed has no entry.
template <typename Action>
using TickActions = std::map<std::uint64_t, ActionMap<Action>>;

// A record the framework writes as a JSON line (game log, strategy protocol).
template <typename T>
concept JsonWritable = requires(std::string& out, const T& value) { json::write(out, value); };

// A record the framework reads from JSON text (replies, game logs).
template <typename T>
concept JsonReadable = requires(std::string_view text) {
  { json::from_string<T>(text) };
};

template <typename G>
concept Game = std::movable<G> &&
    std::movable<typename G::Options> &&
    std::copyable<typename G::Rules> && JsonWritable<typename G::Rules> &&
    std::copyable<typename G::PlayerView> && JsonWritable<typename G::PlayerView> &&
    std::movable<typename G::Action> && JsonReadable<typename G::Action> &&
    std::movable<typename G::RenderView> && JsonWritable<typename G::RenderView> &&
    requires(G game, const G& const_game, std::uint64_t index, typename G::Options options,
             TickActions<typename G::Action> actions, prelude::File file) {
      { G::init(index, std::move(options)) } -> std::same_as<G>;
      { const_game.rules() } -> std::same_as<typename G::Rules>;
      { const_game.player_view(index) } -> std::same_as<typename G::PlayerView>;
      { const_game.render_view() } -> std::same_as<typename G::RenderView>;
      { game.process_turn(std::move(actions)) };
      { const_game.is_finished() } -> std::convertible_to<bool>;
      { const_game.write_results(std::move(file)) };
    };

}  // namespace tessaro
