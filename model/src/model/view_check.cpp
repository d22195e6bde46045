/*
 * Checks a render view read back against the match rules: first the two teams, then upper bounds
 * on nitro packs and hits. Each check returns an error text that says what the view holds, and the
 * first failure ends the check.
 */
#include "model/view_check.hpp"

#include "model/options.hpp"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <utility>

namespace rovanta_model {
namespace {

// What `Game::reset_nitro_packs` and `keep_first_hit` put in a view at most.
constexpr std::size_t max_nitro_packs = 4;
// At most one flash per tick, as keep_first_hit stores only the first.
constexpr std::size_t max_hits = 1;

std::expected<void, std::string> check_teams(const client_view::Rules& rules, const render_view::Game& view) {
  const std::int64_t team_size = rules.team_size;
  const std::string given = fmt::format("the rules give 2 teams of {}", team_size);
  // cmp_not_equal compares the unsigned size with the signed count exactly, so a negative
  // team_size matches no size.
  if (std::cmp_not_equal(view.robots.size(), 2 * team_size)) {
    return std::unexpected(fmt::format("{} robots, {}", view.robots.size(), given));
  }
  std::array<std::int64_t, 2> per_player{};
  for (std::size_t i = 0; i < view.robots.size(); ++i) {
    const std::uint64_t player = view.robots[i].player_index;
    if (player > 1) {
      return std::unexpected(fmt::format("`robots[{}].player_index` is {}, the rules give players 0 and 1", i, player));
    }
    ++per_player[player];
  }
  // Player 1 needs no test: the total is already 2 * team_size, so team_size robots for player 0
  // leave exactly team_size for player 1.
  if (per_player[0] != team_size) {
    return std::unexpected(
        fmt::format("player 0 has {} robots and player 1 has {}, {}", per_player[0], per_player[1], given));
  }
  return {};
}

}  // namespace

std::expected<void, std::string> check_team_size(const client_view::Rules& rules) {
  // Both ends are tested on the signed value, so a negative size cannot wrap into a huge unsigned
  // one.
  if (rules.team_size < 0 || std::cmp_greater(rules.team_size, max_team_size)) {
    return std::unexpected(
        fmt::format("`team_size` must be between 0 and {}, got {}", max_team_size, rules.team_size));
  }
  return {};
}

std::expected<void, std::string> check_render_view(const client_view::Rules& rules, const render_view::Game& view) {
  if (auto teams = check_teams(rules, view); !teams) return teams;
  if (view.nitro_packs.size() > max_nitro_packs) {
    return std::unexpected(
        fmt::format("{} nitro packs, a match has at most {}", view.nitro_packs.size(), max_nitro_packs));
  }
  if (view.hits.size() > max_hits) {
    return std::unexpected(fmt::format("{} hits, a tick of a match has at most {}", view.hits.size(), max_hits));
  }
  return {};
}

}  // namespace rovanta_model
