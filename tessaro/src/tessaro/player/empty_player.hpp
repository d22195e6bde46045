#pragma once
// A player that never acts: every call succeeds with no actions, so its robots
// keep their last commands.
#include "tessaro/player/player.hpp"

namespace tessaro::player {

template <Game G>
class EmptyPlayer final : public Player<G> {
 public:
  Result<G> get_action(typename G::Rules, typename G::PlayerView) override { return Reply<G>{}; }
};

}  // namespace tessaro::player
