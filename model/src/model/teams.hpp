#pragma once
// Whether a render view's robots are the two teams its rules give. A game log
// is read back from any file, and the number of robots sizes what a viewer
// does with each view.
#include "model/client_view.hpp"
#include "model/render_view.hpp"

#include <expected>
#include <string>

namespace rovanta_model {

// The rules' team size is one a match can be set up with: 0 to
// `max_team_size`. The error names the field and its value.
std::expected<void, std::string> check_team_size(const client_view::Rules& rules);

// The view holds the rules' two teams: `team_size` robots of player 0, as many
// of player 1, and no other robot. Every view of a match holds them all, those
// of a goal pause included. The error says what the view holds instead.
std::expected<void, std::string> check_teams(const client_view::Rules& rules, const render_view::Game& view);

}  // namespace rovanta_model
