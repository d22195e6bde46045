#pragma once
// What the live-game tests share: the game application over the fake game and
// its scripted viewer, and two players that never answer.
#include "tessaro/app/game/game_app.hpp"

#include "fake_game.hpp"
#include "scripted_viewer.hpp"
#include "tessaro/player/empty_player.hpp"

#include <memory>
#include <vector>

namespace game_app_fixture {

using App = tessaro::app::game::GameApp<fake::Game, fake::ScriptedViewer>;

inline std::vector<tessaro::player::BoxedPlayer<fake::Game>> empty_players() {
  std::vector<tessaro::player::BoxedPlayer<fake::Game>> players;
  players.push_back(std::make_unique<tessaro::player::EmptyPlayer<fake::Game>>());
  players.push_back(std::make_unique<tessaro::player::EmptyPlayer<fake::Game>>());
  return players;
}

}  // namespace game_app_fixture
