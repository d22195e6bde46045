#pragma once
// What a replay checks of a game log's records before anything is built from
// them: a log can come from any file, and the arena's lengths and the number
// of robots, nitro packs and hits in a view size what the views do with it. A
// live match's records come from the model, which keeps them within these
// checks.
#include "model/client_view.hpp"
#include "model/render_view.hpp"
#include "tessaro/app/replay/record_checks.hpp"

#include <optional>

namespace rovanta::startup {

struct ReplayChecks {
  // An arena the model could not play in ("Invalid arena in the rules"), a
  // team size no match can have ("Invalid rules").
  static std::optional<tessaro::app::replay::Refusal> check_rules(const rovanta_model::client_view::Rules& rules);
  // Robots that are not the rules' two teams, more nitro packs or hits than a
  // match has ("Invalid view").
  static std::optional<tessaro::app::replay::Refusal> check_view(const rovanta_model::client_view::Rules& rules,
                                                                 const rovanta_model::render_view::Game& view);
};

}  // namespace rovanta::startup
