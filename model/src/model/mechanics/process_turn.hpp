#pragma once
// One tick of 1/60 s: install the commands, run 100 micro-ticks, then the
// per-tick bookkeeping. Each step is its own function so that tests can drive
// the simulation one micro-tick at a time.
#include "model/game.hpp"
#include "model/mechanics/physics/collision.hpp"

#include <vector>

namespace rovanta_model::mechanics {

// `actions` are model commands, already limited and, for player index 1,
// un-mirrored.
void process_turn(Game& game, ActionsOf<Action> actions);

// --- steps of a tick ---

// A robot without a new command keeps the one it had.
void install_actions(Game& game, const ActionsOf<Action>& actions);
void micro_tick(Game& game, physics::FirstHit& hits);
void advance_goal_pause(Game& game);
void respawn_nitro_packs(Game& game);
void keep_first_hit(Game& game, const physics::FirstHit& hits);

// --- steps of a micro-tick, in this order ---

// The robot list in its order of the moment. Within a tick the micro-ticks
// reorder these pointers instead of the robots themselves; `put_in_order`
// then arranges the list once, as the same swaps on the list would have.
using RobotOrder = std::vector<Robot*>;
RobotOrder list_order(Game& game);
void put_in_order(Game& game, const RobotOrder& order);

void micro_tick(Game& game, RobotOrder& order, physics::FirstHit& hits);
void shuffle_robots(Game& game, RobotOrder& order);
void move_bodies(Game& game, const RobotOrder& order);
void collide_robots(Game& game, const RobotOrder& order, physics::FirstHit& hits);
void collide_robots_with_ball_and_arena(Game& game, const RobotOrder& order, physics::FirstHit& hits);
void collide_ball_with_arena(Game& game);
void check_goal(Game& game);
void pick_up_nitro(Game& game, const RobotOrder& order);

}  // namespace rovanta_model::mechanics
