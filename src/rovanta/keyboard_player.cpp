#include "rovanta/keyboard_player.hpp"

namespace rovanta {

tessaro::player::Result<rovanta_model::Game> KeyboardPlayer::get_action(rovanta_model::client_view::Rules,
                                                                        rovanta_model::client_view::Game) {
  tessaro::player::Reply<rovanta_model::Game> reply;
  {
    // Held only while copying: the window thread writes the map every frame.
    auto actions = actions_.borrow_mut();
    for (const auto& [robot_id, action] : *actions) reply.actions.emplace(robot_id, action.to_client());
  }
  return reply;
}

}  // namespace rovanta
