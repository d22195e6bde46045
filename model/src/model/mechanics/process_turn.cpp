/*
 * Advances the match by one tick: install the commands, run the micro-ticks on a vector of
 * pointers into game.robots, then rearrange the robot list once and do the per-tick bookkeeping.
 * Each micro-tick shuffles the pointers, moves every body and resolves robot pairs. It then
 * handles robots against ball and arena, the ball against the arena, goals and nitro pickups. When
 * present, the match generator feeds the shuffle and every body collision, so the order of these
 * calls fixes the replay. One FirstHit spans all micro-ticks of a tick.
 */
#include "model/mechanics/process_turn.hpp"

#include "logging/log.hpp"
#include "model/mechanics/physics/movement.hpp"
#include "rng/shuffle.hpp"

#include <cmath>
#include <utility>

namespace rovanta_model::mechanics {
namespace {

// A game without a generator yields null: no shuffle, and restitution fixed at its maximum.
MatchRng* generator(Game& game) { return game.rng ? &*game.rng : nullptr; }

}  // namespace

void process_turn(Game& game, ActionsOf<Action> actions) {
  game.hits.clear();
  install_actions(game, actions);
  physics::FirstHit hits;
  // The pointers stay valid because no micro-tick step resizes game.robots; only put_in_order
  // replaces it.
  RobotOrder order = list_order(game);
  for (std::uint64_t i = 0; i < constants::microticks_per_tick; ++i) micro_tick(game, order, hits);
  put_in_order(game, order);
  advance_goal_pause(game);
  game.current_tick += 1;
  respawn_nitro_packs(game);
  // Only the first flash over all micro-ticks of the tick reaches the view.
  keep_first_hit(game, hits);
  logging::trace("Processed tick {}", game.current_tick);
}

void install_actions(Game& game, const ActionsOf<Action>& actions) {
  for (Robot& robot : game.robots) {
    // Lookup is by player index, then by robot id.
    const auto player = actions.find(robot.player_index);
    if (player == actions.end()) continue;
    const auto command = player->second.find(robot.id);
    if (command != player->second.end()) robot.action = command->second;
  }
}

// Builds and applies its own order, so the list is rearranged after every single micro-tick.
void micro_tick(Game& game, physics::FirstHit& hits) {
  RobotOrder order = list_order(game);
  micro_tick(game, order, hits);
  put_in_order(game, order);
}

void micro_tick(Game& game, RobotOrder& order, physics::FirstHit& hits) {
  shuffle_robots(game, order);
  move_bodies(game, order);
  collide_robots(game, order, hits);
  collide_robots_with_ball_and_arena(game, order, hits);
  collide_ball_with_arena(game);
  check_goal(game);
  pick_up_nitro(game, order);
}

RobotOrder list_order(Game& game) {
  RobotOrder order;
  order.reserve(game.robots.size());
  for (Robot& robot : game.robots) order.push_back(&robot);
  return order;
}

void put_in_order(Game& game, const RobotOrder& order) {
  bool moved = false;
  // Example: with two robots swapped, order[0] is &robots[1], so moved is true and the list is
  // rebuilt; an unshuffled order leaves the vector untouched.
  for (std::size_t i = 0; i < order.size(); ++i) moved = moved || order[i] != &game.robots[i];
  if (!moved) return;
  std::vector<Robot> arranged;
  arranged.reserve(order.size());
  // Copies into a new vector first, because the pointers point into game.robots, which the
  // assignment then replaces.
  for (const Robot* robot : order) arranged.push_back(*robot);
  game.robots = std::move(arranged);
}

void advance_goal_pause(Game& game) {
  if (!game.reset_ticks) return;
  *game.reset_ticks -= 1;
  // Example: a pause at 1 becomes 0 here, and the game resets on that same tick.
  if (*game.reset_ticks <= 0) game.reset();
}

void respawn_nitro_packs(Game& game) {
  for (NitroPack& pack : game.nitro_packs) {
    if (!pack.respawn_ticks) continue;
    // Example: a pack at 3 goes to 2; a pack at 1 becomes available at once.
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
void shuffle_robots(Game& game, RobotOrder& order) {
  MatchRng* rng = generator(game);
  // With fewer than two robots, nothing is drawn from the generator, so later draws stay as they
  // were.
  if (rng == nullptr || order.size() < 2) return;
  ::rng::shuffle(*rng, std::span<Robot*>(order));
}

void move_bodies(Game& game, const RobotOrder& order) { physics::move_robots_and_ball(order, game.ball); }

void collide_robots(Game& game, const RobotOrder& order, physics::FirstHit& hits) {
  MatchRng* rng = generator(game);
  for (std::size_t j = 0; j < order.size(); ++j) {
    // Every unordered pair is tried once, with the robot earlier in this micro-tick's order passed
    // as a.
    for (std::size_t i = 0; i < j; ++i) physics::collide(*order[i], *order[j], rng, hits);
  }
}

void collide_robots_with_ball_and_arena(Game& game, const RobotOrder& order, physics::FirstHit& hits) {
  MatchRng* rng = generator(game);
  for (Robot* robot : order) {
    // One robot finishes both its ball and arena contacts before the next robot's are tried.
    physics::collide(*robot, game.ball, rng, hits);
    physics::collide_robot_with_arena(*robot, game.arena);
  }
}

void collide_ball_with_arena(Game& game) { physics::collide_ball_with_arena(game.ball, game.arena); }

// A ball entirely beyond a goal line scores once per pause and can never move
// back towards the field.
void check_goal(Game& game) {
  Ball& ball = game.ball;
  // Only a ball fully past the line counts: with depth 40 and radius 2, it scores once |z| exceeds
  // 22.
  if (!(std::abs(ball.position.z) > game.arena.depth * 0.5 + ball.radius)) return;
  if (!game.reset_ticks) {
    // The player whose opponent's goal was entered scores.
    game.scores.at(ball.position.z > 0.0 ? 0 : 1) += 1;
    game.reset_ticks = static_cast<std::int64_t>(constants::reset_ticks);
  }
  // Velocity z is kept only while it has the same sign as z, pointing away from the field; a NaN
  // in either also zeroes it.
  const bool same_sign = !std::isnan(ball.velocity.z) && !std::isnan(ball.position.z) &&
                         std::signbit(ball.velocity.z) == std::signbit(ball.position.z);
  if (!same_sign) ball.velocity.z = 0.0;
}

void pick_up_nitro(Game& game, const RobotOrder& order) {
  if (game.nitro_packs.empty()) return;  // a match without nitro
  for (Robot* robot_in_order : order) {
    Robot& robot = *robot_in_order;
    // A full tank takes nothing, leaving the packs for the other robots.
    if (robot.nitro == constants::max_nitro_amount) continue;
    for (NitroPack& pack : game.nitro_packs) {
      if (pack.respawn_ticks) continue;
      const geom::Vec3<double> d = robot.position - pack.position;
      const double reach = robot.radius + pack.radius;
      // Clearly out of reach (the square root of a sum above 1.000001 reach^2
      // rounds to more than reach): the exact test below would say no. Most
      // packs are out of reach along x or z alone, which is cheaper to see.
      if (std::abs(d.x) > reach * 1.000001 || std::abs(d.z) > reach * 1.000001) continue;
      if (d.x * d.x + d.y * d.y + d.z * d.z > reach * reach * 1.000001) continue;
      if (d.len() <= reach) {
        robot.nitro = prelude::min(constants::max_nitro_amount, robot.nitro + pack.nitro_amount);
        // Setting respawn_ticks makes later robots in this pass skip the pack, so one pack feeds
        // one robot.
        pack.respawn_ticks = pack.respawn_period;
      }
    }
  }
}

}  // namespace rovanta_model::mechanics
