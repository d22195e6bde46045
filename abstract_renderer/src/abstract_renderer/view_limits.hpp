#pragma once
// What a view's values may make the viewer allocate. A game log is read back
// from any file, so its numbers are bounded before they size anything: the
// countdown and the hit ageing run on a view's tick rate, a hit is carried
// into every view of its life, and the player names are drawn every frame.
#include "model/constants.hpp"
#include "model/render_view.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rovanta_abstract_renderer {

// Far above the model's 60; the countdown runs 3 x this many frames.
inline constexpr std::uint64_t max_ticks_per_second = 1000;
// A hit is carried into every view of its life: at most this many ticks of it
// (one second at the model's rate; its hits live 0.3 s at most).
inline constexpr double max_hit_life_ticks = static_cast<double>(rovanta_model::constants::ticks_per_second);
// Bytes of a shown player name; a longer one is cut at a character boundary.
inline constexpr std::size_t max_name_bytes = 256;

// Why a view cannot be stored, naming the field and its value; nothing when
// every bounded value is within its bound. A rate of 0 counts as
// `rate_of_zero` (by default the model's).
std::optional<std::string> view_fault(const rovanta_model::render_view::Game& view,
                                      std::uint64_t rate_of_zero = rovanta_model::constants::ticks_per_second);

// The two names the viewer shows: the given ones (the command line's, else the
// localised defaults), each replaced by the first view's name when it has one
// that a player was given (the model's "player N" stands for none), each cut
// to `max_name_bytes`.
std::array<std::string, 2> shown_names(std::array<std::string, 2> given,
                                       const std::optional<std::vector<std::string>>& first_view_names);

}  // namespace rovanta_abstract_renderer
