#pragma once
// What a replay checks of the records it reads before anything is built from
// them or the viewer is handed them: a game log can come from any file, and
// its values size the viewer's work. A refusal ends the program naming the
// file and the line, between its message and its cause.
#include "tessaro/game.hpp"

#include <concepts>
#include <expected>
#include <optional>
#include <string>

namespace tessaro::app::replay {

// A record refused: what is wrong ("Invalid view") and why, in detail.
struct Refusal {
  std::string message;
  std::string cause;
};

// The game's checks of a log's records, as static functions of C: the rules
// alone (line 1), and each view against the rules.
template <typename C, typename G>
concept RecordChecks = Game<G> && requires(const typename G::Rules& rules, const typename G::RenderView& view) {
  { C::check_rules(rules) } -> std::same_as<std::optional<Refusal>>;
  { C::check_view(rules, view) } -> std::same_as<std::optional<Refusal>>;
};

// The viewer's own bounds on a view, asked before the view is handed to it;
// the error names the field.
template <typename R, typename G>
concept ChecksViews = Game<G> && requires(const R& viewer, const typename G::RenderView& view) {
  { viewer.check_view(view) } -> std::same_as<std::expected<void, std::string>>;
};

}  // namespace tessaro::app::replay
