/*
 * Bounds a game view's tick rate and hit lifetimes before it is stored, and picks the two player
 * names to show, each cut to a byte limit without splitting a UTF-8 character.
 */
#include "abstract_renderer/view_limits.hpp"

#include "model/options.hpp"

#include <fmt/format.h>

namespace rovanta_abstract_renderer {
namespace {

// The first `limit` bytes, moved back so as not to split a character.
std::string cut_at_character(std::string text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // Steps back over UTF-8 continuation bytes (top bits 10) so the cut falls before a lead byte:
  // for "aé" (61 C3 A9) with limit 2, text[2] is a continuation byte, so end becomes 1 and "a"
  // remains.
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

}  // namespace

std::optional<std::string> view_fault(const rovanta_model::render_view::Game& view, std::uint64_t rate_of_zero) {
  if (view.ticks_per_second > max_ticks_per_second) {
    return fmt::format("`ticks_per_second` ({}) is above {}", view.ticks_per_second, max_ticks_per_second);
  }
  const auto rate = view.ticks_per_second > 0 ? view.ticks_per_second : rate_of_zero;
  const double tps = static_cast<double>(rate);
  // Hit life is compared in seconds, so the tick bound is turned into seconds at this view's rate:
  // N ticks at R ticks per second is N / R seconds.
  const double max_life = max_hit_life_ticks / tps;
  for (std::size_t i = 0; i < view.hits.size(); ++i) {
    if (view.hits[i].life > max_life) {
      return fmt::format("`hits[{}].life` ({}) is above {} s ({} ticks at {} ticks per second)", i,
                         view.hits[i].life, max_life, max_hit_life_ticks, tps);
    }
  }
  return std::nullopt;
}

std::array<std::string, 2> shown_names(std::array<std::string, 2> given,
                                       const std::optional<std::vector<std::string>>& first_view_names) {
  if (first_view_names) {
    // A first view with fewer than two names keeps the given ones for the rest.
    for (std::size_t i = 0; i < std::min<std::size_t>(2, first_view_names->size()); ++i) {
      const std::string& name = (*first_view_names)[i];
      // The model's placeholder name for slot i counts as no name, so the given one stays.
      if (name != rovanta_model::unnamed_players[i]) given[i] = name;
    }
  }
  for (std::string& name : given) name = cut_at_character(std::move(name), max_name_bytes);
  return given;
}

}  // namespace rovanta_abstract_renderer
