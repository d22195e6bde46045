#pragma once
// The person watching steers a robot: the viewer writes the command of the
// robot its camera follows into a shared map every frame, and this player
// hands over whatever the map holds when the match asks.
#include "abstract_renderer/ar_cell.hpp"
#include "model/game.hpp"
#include "tessaro/player/player.hpp"

#include <cstdint>
#include <map>

namespace rovanta {

using ActionCell = rovanta_abstract_renderer::ARCell<std::map<std::uint64_t, rovanta_model::Action>>;

class KeyboardPlayer final : public tessaro::player::Player<rovanta_model::Game> {
 public:
  explicit KeyboardPlayer(ActionCell actions) : actions_(std::move(actions)) {}

  // Never fails; the rules and the view are not consulted.
  tessaro::player::Result<rovanta_model::Game> get_action(rovanta_model::client_view::Rules rules,
                                                          rovanta_model::client_view::Game view) override;

 private:
  ActionCell actions_;
};

}  // namespace rovanta
