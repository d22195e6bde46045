#pragma once
// Debug texts read once, not once per frame. The viewer keeps every view it
// stores at a fixed address for its whole life, so a text is known by where
// its bytes live and how many there are (with a few of its bytes as a guard);
// a paused or slowed viewer shows the same texts for many frames, and only the
// few most recent ones are kept.
#include "schematic_renderer/custom_rendering/debug_shapes.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rovanta_schematic_renderer::custom_rendering {

class ShapeCache {
 public:
  static constexpr std::size_t default_capacity = 8;

  explicit ShapeCache(std::size_t capacity = default_capacity);

  // The shapes of the player's text, read now only when not already known.
  // The reference holds until the call after next: the entry just used is
  // never the one the next call replaces, and entries never move.
  const PlayerShapes& shapes(std::uint64_t player, const std::string& text);

  // How many texts were read so far.
  std::size_t reads() const { return reads_; }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::uint64_t player = 0;
    const char* data = nullptr;
    std::size_t size = 0;
    std::uint64_t fingerprint = 0;
    std::uint64_t last_use = 0;
    PlayerShapes shapes;
  };

  std::size_t capacity_;
  std::vector<Entry> entries_;
  std::uint64_t clock_ = 0;
  std::size_t reads_ = 0;
};

}  // namespace rovanta_schematic_renderer::custom_rendering
