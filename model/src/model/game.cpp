/*
 * Builds a match's kick-off state and restores it after a goal: the match generator, the ball's
 * starting height, robots on a circle around the centre, and four nitro packs. init fills in a
 * missing seed. init_with_arena turns that seed into the generator and draws from it in a fixed
 * order, ball height first and then the robots' shared angle offset; reset draws in that same
 * order. With disable_random there is no generator, and each draw gives way to a fixed value:
 * height 2 and offset 0.
 */
#include "model/game.hpp"

#include "rng/global_rng.hpp"
#include "rng/uniform.hpp"

#include <cmath>

namespace rovanta_model {
namespace {

constexpr double pi_over_3 = 1.0471975511965976;
constexpr double pi_over_6 = 0.5235987755982988;

// U[1, 4) doubled, or 2 without a generator.
double kick_off_ball_height(MatchRng* rng) {
  // 2 is the lowest height the draw could give, since h is at least 1.
  if (rng == nullptr) return 2.0;
  const double h = ::rng::uniform_f64(*rng, 1.0, 4.0);
  // Doubling maps U[1, 4) to [2, 8): a draw of 1.5 puts the ball at 3.
  return h + h;
}

}  // namespace

Game Game::init(std::uint64_t player_count, Options options) {
  // The seed is drawn before "arena.json" is read.
  if (!options.disable_random && !options.seed) options.seed = ::rng::global_rng().next_u32();
  return init_with_arena(player_count, std::move(options), client_view::arena_for_new_match());
}

Game Game::init_with_arena(std::uint64_t player_count, Options options, client_view::Arena arena) {
  std::optional<MatchRng> rng;
  if (options.disable_random) {
    // A seed given with disable_random is overwritten, so rules and write_results report 0 and rng
    // stays empty.
    options.seed = 0;
  } else {
    // Only an absent seed is drawn; an explicit 0 is kept and seeds the generator.
    if (!options.seed) options.seed = ::rng::global_rng().next_u32();
    rng = MatchRng::seed_from_u64(*options.seed);
  }
  MatchRng* generator = rng ? &*rng : nullptr;
  const double ball_height = kick_off_ball_height(generator);
  std::vector<Robot> robots =
      reset_robots(arena.depth, player_count, options.team_size, options.nitro, generator);
  std::vector<NitroPack> nitro_packs = reset_nitro_packs(options.nitro);
  Game game{
      .options = std::move(options),
      .player_count = player_count,
      .scores = std::vector<std::uint64_t>(player_count, 0),
      .robots = std::move(robots),
      .ball = Ball::at_kick_off(ball_height),
      .nitro_packs = std::move(nitro_packs),
      .arena = arena,
      .reset_ticks = std::nullopt,
      .current_tick = 0,
      .rng = std::move(rng),
      .hits = {},
      .crashed = {false, false},
  };
  return game;
}

std::vector<Robot> Game::reset_robots(double arena_depth, std::uint64_t player_count, std::uint64_t team_size,
                                      bool nitro, MatchRng* rng) {
  // One angle offset shared by every robot of both teams.
  const double e = rng != nullptr ? ::rng::uniform_f64(*rng, -0.3, 0.3) : 0.0;
  // The circle's radius is a quarter of the depth: depth 80 gives r = 20.
  const double r = arena_depth * 0.5 * 0.5;
  std::vector<Robot> robots;
  robots.reserve(player_count * team_size);
  for (std::uint64_t k = 0; k < player_count; ++k) {
    // Player 0 stands on the negative-z half, every other index on the positive half.
    const double s = k == 0 ? -1.0 : 1.0;
    for (std::uint64_t v = 0; v < team_size; ++v) {
      // The robots of a team spread evenly over 60 degrees.
      const double a = team_size == 1 ? e
                                      : (((static_cast<double>(v) * pi_over_3) /
                                          static_cast<double>(team_size - 1)) -
                                         pi_over_6) +
                                            e;
      // At a = 0, player 0's robot sits at (0, 1, -r) and player 1's at (0, 1, r).
      const geom::Vec3<double> position{r * s * std::sin(a), 1.0, r * s * std::cos(a)};
      // Ids count up from 1 in push order, across both teams.
      robots.push_back(Robot::make(robots.size() + 1, k, position, nitro));
    }
  }
  return robots;
}

std::vector<NitroPack> Game::reset_nitro_packs(bool nitro) {
  if (!nitro) return {};
  const double x = constants::nitro_pack_x;
  const double y = constants::nitro_pack_y;
  const double z = constants::nitro_pack_z;
  std::vector<NitroPack> packs;
  for (const geom::Vec3<double>& position :
       {geom::Vec3<double>{-x, y, -z}, geom::Vec3<double>{-x, y, z}, geom::Vec3<double>{x, y, -z},
        geom::Vec3<double>{x, y, z}}) {
    packs.push_back(NitroPack{.position = position,
                              .radius = constants::nitro_pack_radius,
                              .nitro_amount = constants::nitro_pack_amount,
                              .respawn_ticks = std::nullopt,
                              .respawn_period = constants::nitro_pack_respawn_ticks});
  }
  return packs;
}

void Game::reset() {
  // Scores, current_tick, hits and crashed carry over unchanged.
  MatchRng* generator = rng ? &*rng : nullptr;
  ball = Ball::at_kick_off(kick_off_ball_height(generator));
  reset_ticks.reset();
  robots = reset_robots(arena.depth, player_count, options.team_size, options.nitro, generator);
  nitro_packs = reset_nitro_packs(options.nitro);
}

}  // namespace rovanta_model
