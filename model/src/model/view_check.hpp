#pragma once
// Whether a render view holds what a view of a match under its rules can: the
// two teams, the nitro packs, the hits. A game log is read back from any file,
// and these counts size what a viewer does with each view, every frame.
#include "model/client_view.hpp"
#include "model/render_view.hpp"

#include <expected>
#include <string>

namespace rovanta_model {

// The rules' team size is one a match can be set up with: 0 to
// `max_team_size`. The error names the field and its value.
std::expected<void, std::string> check_team_size(const client_view::Rules& rules);

// The view holds the rules' two teams: `team_size` robots of player 0, as many
// of player 1, and no other robot (every view of a match holds them all, those
// of a goal pause included); no more nitro packs than a match has (4 with
// nitro, none without); no more hits than a tick keeps (its first). The error
// says what the view holds instead.
std::expected<void, std::string> check_render_view(const client_view::Rules& rules, const render_view::Game& view);

}  // namespace rovanta_model
