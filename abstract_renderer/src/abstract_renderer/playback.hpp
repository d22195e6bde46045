#pragma once
// Where playback stands: a position in stored views, moved by time, the held
// arrows and the timeline, limited to 0 .. n (n = one past the last view, which
// asks a live game for the next tick).
#include "model/constants.hpp"

#include <cstddef>
#include <optional>

namespace rovanta_abstract_renderer {

struct PlaybackStep {
  std::size_t view_count = 0;
  bool paused = false;
  // +1 Right arrow held, -1 Left arrow held (and Right not), 0 neither.
  int direction = 0;
  double view_speed = 1.0;
  double ticks_per_second = static_cast<double>(rovanta_model::constants::ticks_per_second);
  double delta_time = 0.0;
  // The fraction asked for on the timeline, if any.
  std::optional<double> timeline;
};

// The next playback position.
double advance_tick(double tick, const PlaybackStep& step);

// The timeline's fraction for a position: min(tick / (max(n, 2) - 1), 1).
double timeline_fraction(double tick, std::size_t view_count);

}  // namespace rovanta_abstract_renderer
