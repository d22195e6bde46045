#include "schematic_renderer/custom_rendering/shape_cache.hpp"

#include <algorithm>
#include <string_view>

namespace rovanta_schematic_renderer::custom_rendering {
namespace {

// FNV-1a of the first and last bytes: cheap for a text of any length, and
// enough to tell a different text that happens to sit at a reused address.
std::uint64_t fingerprint(std::string_view text) {
  constexpr std::size_t sample = 32;
  std::uint64_t hash = 14695981039346656037ull;
  auto mix = [&](std::string_view part) {
    for (const char c : part) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 1099511628211ull;
    }
  };
  mix(text.substr(0, sample));
  if (text.size() > sample) mix(text.substr(std::max(sample, text.size() - sample)));
  return hash;
}

}  // namespace

ShapeCache::ShapeCache(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 2)) {
  entries_.reserve(capacity_);
}

const PlayerShapes& ShapeCache::shapes(std::uint64_t player, const std::string& text) {
  ++clock_;
  const std::uint64_t print = fingerprint(text);
  for (Entry& entry : entries_) {
    if (entry.player == player && entry.data == text.data() && entry.size == text.size() &&
        entry.fingerprint == print) {
      entry.last_use = clock_;
      return entry.shapes;
    }
  }
  ++reads_;
  Entry fresh{player, text.data(), text.size(), print, clock_, player_shapes(player, text)};
  if (entries_.size() < capacity_) {
    entries_.push_back(std::move(fresh));
    return entries_.back().shapes;
  }
  auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                 [](const Entry& a, const Entry& b) { return a.last_use < b.last_use; });
  *oldest = std::move(fresh);
  return oldest->shapes;
}

}  // namespace rovanta_schematic_renderer::custom_rendering
