#pragma once
// One participant of a match: each tick it receives the rules and its own view
// and answers with actions for its robots, or fails.
#include "tessaro/game.hpp"
#include "tessaro/player/player_error.hpp"

#include <expected>
#include <memory>
#include <optional>
#include <string>

namespace tessaro::player {

template <Game G>
struct Reply {
  ActionMap<typename G::Action> actions;
  // The player's debug drawing for this tick, carried unchanged to the viewer.
  std::optional<std::string> custom;
};

template <Game G>
using Result = std::expected<Reply<G>, PlayerError>;

template <Game G>
class Player {
 public:
  virtual ~Player() = default;

  // Blocks until the player has answered or failed.
  virtual Result<G> get_action(typename G::Rules rules, typename G::PlayerView view) = 0;

  // End of the match, called once by the owner before it destroys the player:
  // the place for closing work that can fail (the time-used file). A destructor
  // never does that work, because a destructor must not fail.
  virtual void finish() {}
};

// An owning pointer to any player is itself a player: calls go straight through.
template <Game G>
using BoxedPlayer = std::unique_ptr<Player<G>>;

// Calls a player held by value or through an owning pointer.
template <Game G, typename P>
Result<G> call(P& player, typename G::Rules rules, typename G::PlayerView view) {
  if constexpr (requires { player->get_action(std::move(rules), std::move(view)); }) {
    return player->get_action(std::move(rules), std::move(view));
  } else {
    return player.get_action(std::move(rules), std::move(view));
  }
}

template <typename P>
void finish(P& player) {
  if constexpr (requires { player->finish(); }) {
    player->finish();
  } else {
    player.finish();
  }
}

}  // namespace tessaro::player
