/*
 * Turns a strategy name into a new player that asks the named built-in strategy about each own
 * robot.
 */
#include "rovanta/strategies/strategy.hpp"

#include "rovanta/strategies/go_to_ball.hpp"
#include "rovanta/strategies/helper.hpp"

namespace rovanta::strategies {

std::unique_ptr<tessaro::player::Player<rovanta_model::Game>> parse(std::string_view name) {
  if (name == "helper") return std::make_unique<StrategyWrapper<helper::MyStrategy>>();
  if (name == "go_to_ball") return std::make_unique<StrategyWrapper<go_to_ball::MyStrategy>>();
  // Names match exactly, so "Helper" gives null.
  return nullptr;
}

}  // namespace rovanta::strategies
