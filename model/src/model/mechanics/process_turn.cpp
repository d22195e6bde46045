#include "model/mechanics/process_turn.hpp"

#include "logging/log.hpp"
#include "model/mechanics/physics/movement.hpp"
#include "rng/uniform.hpp"

#include <cmath>
#include <utility>

namespace rovanta_model::mechanics {
namespace {

MatchRng* generator(Game& game) { return game.rng ? &*game.rng : nullptr; }

}  // namespace

void process_turn(Game& game, ActionsOf<Action> actions) {
  game.hits.clear();
  install_actions(game, actions);
  physics::FirstHit hits;
  for (std::uint64_t i = 0; i < constants::microticks_per_tick; ++i) micro_tick(game, hits);
  advance_goal_pause(game);
  game.current_tick += 1;
  respawn_nitro_packs(game);
  keep_first_hit(game, hits);
  logging::trace("Processed tick {}", game.current_tick);
}

void install_actions(Game& game, const ActionsOf<Action>& actions) {
  for (Robot& robot : game.robots) {
    const auto player = actions.find(robot.player_index);
    if (player == actions.end()) continue;
    const auto command = player->second.find(robot.id);
    if (command != player->second.end()) robot.action = command->second;
  }
}

void micro_tick(Game& game, physics::FirstHit& hits) {
  shuffle_robots(game);
  move_bodies(game);
  collide_robots(game, hits);
  collide_robots_with_ball_and_arena(game, hits);
  collide_ball_with_arena(game);
  check_goal(game);
  pick_up_nitro(game);
}

void advance_goal_pause(Game& game) {
  if (!game.reset_ticks) return;
  *game.reset_ticks -= 1;
  if (*game.reset_ticks <= 0) game.reset();
}

void respawn_nitro_packs(Game& game) {
  for (NitroPack& pack : game.nitro_packs) {
    if (!pack.respawn_ticks) continue;
    if (*pack.respawn_ticks <= 1) {
      pack.respawn_ticks.reset();
    } else {
      *pack.respawn_ticks -= 1;
    }
  }
}

void keep_first_hit(Game& game, const physics::FirstHit& hits) {
  game.hits.clear();
  if (hits.hit) game.hits.push_back(*hits.hit);
}

// Robots act in a random order each micro-tick so that no list position is
// favoured in collisions.
void shuffle_robots(Game& game) {
  MatchRng* rng = generator(game);
  if (rng == nullptr || game.robots.size() < 2) return;
  for (std::size_t i = game.robots.size(); i >= 2; --i) {
    const std::uint64_t j = ::rng::uniform_index(*rng, 0, i);
    std::swap(game.robots[i - 1], game.robots[j]);
  }
}

void move_bodies(Game& game) {
  for (Robot& robot : game.robots) physics::move_robot(robot);
  physics::move_ball(game.ball);
}

void collide_robots(Game& game, physics::FirstHit& hits) {
  MatchRng* rng = generator(game);
  for (std::size_t j = 0; j < game.robots.size(); ++j) {
    for (std::size_t i = 0; i < j; ++i) physics::collide(game.robots[i], game.robots[j], rng, hits);
  }
}

void collide_robots_with_ball_and_arena(Game& game, physics::FirstHit& hits) {
  MatchRng* rng = generator(game);
  for (Robot& robot : game.robots) {
    physics::collide(robot, game.ball, rng, hits);
    physics::collide_robot_with_arena(robot, game.arena);
  }
}

void collide_ball_with_arena(Game& game) { physics::collide_ball_with_arena(game.ball, game.arena); }

// A ball entirely beyond a goal line scores once per pause and can never move
// back towards the field.
void check_goal(Game& game) {
  Ball& ball = game.ball;
  if (!(std::abs(ball.position.z) > game.arena.depth * 0.5 + ball.radius)) return;
  if (!game.reset_ticks) {
    // The player whose opponent's goal was entered scores.
    game.scores.at(ball.position.z > 0.0 ? 0 : 1) += 1;
    game.reset_ticks = static_cast<std::int64_t>(constants::reset_ticks);
  }
  const bool same_sign = !std::isnan(ball.velocity.z) && !std::isnan(ball.position.z) &&
                         std::signbit(ball.velocity.z) == std::signbit(ball.position.z);
  if (!same_sign) ball.velocity.z = 0.0;
}

void pick_up_nitro(Game& game) {
  for (Robot& robot : game.robots) {
    if (robot.nitro == constants::max_nitro_amount) continue;
    for (NitroPack& pack : game.nitro_packs) {
      if (pack.respawn_ticks) continue;
      if ((robot.position - pack.position).len() <= robot.radius + pack.radius) {
        robot.nitro = prelude::min(constants::max_nitro_amount, robot.nitro + pack.nitro_amount);
        pack.respawn_ticks = pack.respawn_period;
      }
    }
  }
}

}  // namespace rovanta_model::mechanics
