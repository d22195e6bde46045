/*
 * Turns the model's arena, team-size and view checks into replay Refusals, each carrying a heading
 * and the model's error. A nullopt result accepts the record.
 */
#include "rovanta/replay_checks.hpp"

#include "model/arena.hpp"
#include "model/view_check.hpp"

namespace rovanta::startup {

using tessaro::app::replay::Refusal;

// The arena is checked before the team size, so a log with both wrong is refused for its arena.
std::optional<Refusal> ReplayChecks::check_rules(const rovanta_model::client_view::Rules& rules) {
  if (auto checked = rovanta_model::client_view::check_arena(rules.arena); !checked) {
    return Refusal{"Invalid arena in the rules", checked.error()};
  }
  if (auto checked = rovanta_model::check_team_size(rules); !checked) return Refusal{"Invalid rules", checked.error()};
  return std::nullopt;
}

std::optional<Refusal> ReplayChecks::check_view(const rovanta_model::client_view::Rules& rules,
                                                const rovanta_model::render_view::Game& view) {
  if (auto checked = rovanta_model::check_render_view(rules, view); !checked) {
    return Refusal{"Invalid view", checked.error()};
  }
  return std::nullopt;
}

}  // namespace rovanta::startup
