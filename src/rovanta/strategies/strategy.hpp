#pragma once
// Built-in strategies: a strategy commands one robot at a time from the same
// records a TCP strategy receives; `StrategyWrapper` makes a player of it.
#include "model/game.hpp"
#include "tessaro/player/player.hpp"

#include <memory>
#include <string_view>
#include <utility>

namespace rovanta::strategies {

namespace client_view = rovanta_model::client_view;

class Strategy {
 public:
  virtual ~Strategy() = default;
  virtual client_view::Action act(const client_view::Robot& me, const client_view::Rules& rules,
                                  const client_view::Game& game) const = 0;
};

// Asks the strategy once per own robot per tick; never fails.
template <typename T>
class StrategyWrapper final : public tessaro::player::Player<rovanta_model::Game> {
 public:
  explicit StrategyWrapper(T strategy = {}) : strategy_(std::move(strategy)) {}

  tessaro::player::Result<rovanta_model::Game> get_action(client_view::Rules rules, client_view::Game view) override {
    tessaro::player::Reply<rovanta_model::Game> reply;
    for (const client_view::Robot& robot : view.robots) {
      if (!robot.is_teammate) continue;
      reply.actions[static_cast<std::uint64_t>(robot.id)] = strategy_.act(robot, rules, view);
    }
    return reply;
  }

 private:
  T strategy_;
};

// "helper" and "go_to_ball" give their player; any other name gives nothing.
std::unique_ptr<tessaro::player::Player<rovanta_model::Game>> parse(std::string_view name);

}  // namespace rovanta::strategies
