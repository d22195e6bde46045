#include "abstract_renderer/playback.hpp"

#include <algorithm>

namespace rovanta_abstract_renderer {

namespace {
double last_index(std::size_t view_count) { return static_cast<double>(std::max<std::size_t>(view_count, 2) - 1); }
}  // namespace

double advance_tick(double tick, const PlaybackStep& step) {
  if (step.timeline) {
    tick = *step.timeline * last_index(step.view_count);
  } else if (!step.paused) {
    // The arrows play at real time whatever the view speed.
    const double rate = step.direction != 0 ? static_cast<double>(step.direction) : step.view_speed;
    tick += step.ticks_per_second * (rate * step.delta_time);
  }
  // NaN lands on 0 with the negatives.
  if (!(tick >= 0)) return 0.0;
  return std::min(tick, static_cast<double>(step.view_count));
}

double timeline_fraction(double tick, std::size_t view_count) {
  return std::min(tick / last_index(view_count), 1.0);
}

}  // namespace rovanta_abstract_renderer
