// The operations through which the framework drives a match.
#include "logging/fatal.hpp"
#include "model/game.hpp"
#include "model/mechanics/process_turn.hpp"

#include <fmt/format.h>

#include <limits>

namespace rovanta_model {
namespace {

// The strategy records carry 32-bit integers: the low 32 bits of the model's
// 64-bit counters.
std::int32_t low_32_bits(std::uint64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

// A tick limit beyond the 32-bit field would reach strategies as a negative or
// wrapped number; they get the largest limit the field can say instead.
std::int32_t saturated_i32(std::uint64_t value) {
  // Values at or above the int32 maximum become that maximum: 3000000000 gives 2147483647, while
  // 18000 stays 18000.
  constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int32_t>(value < max ? value : max);
}

}  // namespace

Game::Rules Game::rules() const {
  Rules rules;
  // An absent seed reads as 0, the same value disable_random stores.
  rules.seed = static_cast<std::int64_t>(options.seed.value_or(0));
  rules.max_tick_count = saturated_i32(options.max_tick_count);
  rules.arena = arena;
  // team_size goes through low_32_bits, so it wraps rather than saturating.
  rules.team_size = low_32_bits(options.team_size);
  return rules;
}

Game::PlayerView Game::player_view(std::uint64_t player_index) const {
  // The second player sees the arena mirrored in z, so that both attack
  // towards positive z.
  const bool mirror = player_index == 1;
  // Only z is negated, for positions, velocities and touch normals; x and y are shown as stored.
  auto z_of = [mirror](double z) { return mirror ? -z : z; };

  PlayerView view;
  view.current_tick = low_32_bits(current_tick);
  // There are two player entries whatever player_count is, with ids 1 and 2 and me set on the
  // viewer's entry; scores.at needs at least two scores.
  for (std::uint64_t p = 0; p < 2; ++p) {
    view.players.push_back(client_view::Player{
        .id = static_cast<std::int32_t>(p + 1),
        .me = player_index == p,
        .strategy_crashed = crashed[p],
        .score = low_32_bits(scores.at(p)),
    });
  }
  view.robots.reserve(robots.size());
  for (const Robot& robot : robots) {
    // is_teammate compares against the viewer's index, so the viewer's own robots are its
    // teammates.
    client_view::Robot entry{
        .id = low_32_bits(robot.id),
        .player_id = low_32_bits(robot.player_index + 1),
        .is_teammate = robot.player_index == player_index,
        .x = robot.position.x,
        .y = robot.position.y,
        .z = z_of(robot.position.z),
        .velocity_x = robot.velocity.x,
        .velocity_y = robot.velocity.y,
        .velocity_z = z_of(robot.velocity.z),
        .radius = robot.radius,
        .nitro_amount = robot.nitro,
        .touch = robot.touch_normal.has_value(),
        .touch_normal_x = std::nullopt,
        .touch_normal_y = std::nullopt,
        .touch_normal_z = std::nullopt,
    };
    // The touch normal's components stay null unless the robot has one.
    if (robot.touch_normal) {
      entry.touch_normal_x = robot.touch_normal->x;
      entry.touch_normal_y = robot.touch_normal->y;
      entry.touch_normal_z = z_of(robot.touch_normal->z);
    }
    view.robots.push_back(entry);
  }
  // A pack's id is its index in nitro_packs plus 1.
  for (std::size_t i = 0; i < nitro_packs.size(); ++i) {
    const NitroPack& pack = nitro_packs[i];
    view.nitro_packs.push_back(client_view::NitroPack{
        .id = low_32_bits(i + 1),
        .x = pack.position.x,
        .y = pack.position.y,
        .z = z_of(pack.position.z),
        .radius = pack.radius,
        .nitro_amount = pack.nitro_amount,
        .respawn_ticks = pack.respawn_ticks ? std::optional(low_32_bits(*pack.respawn_ticks)) : std::nullopt,
    });
  }
  view.ball = client_view::Ball{
      .x = ball.position.x,
      .y = ball.position.y,
      .z = z_of(ball.position.z),
      .velocity_x = ball.velocity.x,
      .velocity_y = ball.velocity.y,
      .velocity_z = z_of(ball.velocity.z),
      .radius = ball.radius,
  };
  return view;
}

Game::RenderView Game::render_view() const {
  RenderView view;
  view.current_tick = current_tick;
  view.ticks_per_second = constants::ticks_per_second;
  // Names are sent only in the frame of tick 0; later frames leave names unset.
  if (current_tick == 0) {
    view.names = std::vector<std::string>{options.player_1_name.value_or(std::string(unnamed_players[0])),
                                          options.player_2_name.value_or(std::string(unnamed_players[1]))};
  }
  view.scores = scores;
  view.robots.reserve(robots.size());
  for (const Robot& robot : robots) {
    view.robots.push_back(render_view::Robot{
        .id = robot.id,
        .player_index = robot.player_index,
        .position = robot.position,
        .velocity = robot.velocity,
        .radius = robot.radius,
        .nitro = robot.nitro,
        .last_touch = robot.touch_normal,
        .applied_nitro = robot.applied_nitro,
    });
  }
  for (const NitroPack& pack : nitro_packs) {
    view.nitro_packs.push_back(render_view::NitroPack{
        .position = pack.position,
        .radius = pack.radius,
        .nitro_amount = pack.nitro_amount,
        .respawn_ticks = pack.respawn_ticks,
    });
  }
  view.hits = hits;
  view.ball = render_view::Ball{
      .position = ball.position,
      .velocity = ball.velocity,
      .radius = ball.radius,
      .rotation = ball.rotation,
  };
  // reset_ticks is passed through, so a renderer sees the goal pause's countdown.
  view.reset_ticks = reset_ticks;
  return view;
}

void Game::process_turn(ActionsOf<client_view::Action> actions) {
  ActionsOf<rovanta_model::Action> commands;
  // Both players start as crashed, and each index that appears in actions is cleared, even one
  // with no robot commands; indexes of 2 or more are not tracked.
  crashed = {true, true};
  for (auto& [player_index, by_robot] : actions) {
    if (player_index < crashed.size()) crashed[player_index] = false;
    auto& converted = commands[player_index];
    for (const auto& [robot_id, action] : by_robot) {
      rovanta_model::Action command = rovanta_model::Action::from_client(action);
      // Undo the mirroring of the second player's view.
      if (player_index == 1) command.target_velocity.z = -command.target_velocity.z;
      converted.emplace(robot_id, command);
    }
  }
  mechanics::process_turn(*this, std::move(commands));
}

bool Game::is_finished() const {
  // With until_first_goal, the match ends as soon as either score is nonzero, before the tick
  // limit.
  if (options.until_first_goal && (scores.at(0) != 0 || scores.at(1) != 0)) return true;
  // A goal pause that runs past the tick limit is played out up to the tick
  // before the reset.
  return current_tick >= options.max_tick_count && (!reset_ticks || *reset_ticks < 2);
}

void Game::write_results(prelude::File file) const {
  const std::uint64_t score_0 = scores.at(0);
  const std::uint64_t score_1 = scores.at(1);
  // A tie puts both players in place 1: 2:2 gives places 1 and 1, and 3:1 gives 1 and 2.
  const int place_0 = score_0 < score_1 ? 2 : 1;
  const int place_1 = score_1 < score_0 ? 2 : 1;
  // There are three lines: one per player, then the seed, which is 0 when absent.
  const std::string text = fmt::format("{}:{}:{}\n{}:{}:{}\n{}\n", place_0, score_0, verdict(crashed[0]), place_1,
                                       score_1, verdict(crashed[1]), options.seed.value_or(0));
  // Both the write and the close are checked, and either failure goes to logging::fatal with its
  // error.
  if (auto written = file.write_all(text); !written) logging::fatal("Failed to write results", written.error());
  if (auto closed = file.close(); !closed) logging::fatal("Failed to write results", closed.error());
}

}  // namespace rovanta_model
