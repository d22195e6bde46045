#pragma once
// Drives every robot straight at the ball at full ground speed.
#include "rovanta/strategies/strategy.hpp"

namespace rovanta::strategies::go_to_ball {

class MyStrategy final : public Strategy {
 public:
  client_view::Action act(const client_view::Robot& me, const client_view::Rules& rules,
                          const client_view::Game& game) const override;
};

}  // namespace rovanta::strategies::go_to_ball
