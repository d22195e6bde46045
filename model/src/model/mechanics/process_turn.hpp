#pragma once
// One tick of 1/60 s: install the commands, run 100 micro-ticks, then the
// per-tick bookkeeping. Each step is its own function so that tests can drive
// the simulation one micro-tick at a time.
#include "model/game.hpp"
#include "model/mechanics/physics/collision.hpp"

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

void shuffle_robots(Game& game);
void move_bodies(Game& game);
void collide_robots(Game& game, physics::FirstHit& hits);
void collide_robots_with_ball_and_arena(Game& game, physics::FirstHit& hits);
void collide_ball_with_arena(Game& game);
void check_goal(Game& game);
void pick_up_nitro(Game& game);

}  // namespace rovanta_model::mechanics
