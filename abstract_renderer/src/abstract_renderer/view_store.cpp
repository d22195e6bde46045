#include "abstract_renderer/view_store.hpp"

#include "abstract_renderer/view_limits.hpp"
#include "model/constants.hpp"

#include <algorithm>
#include <cmath>

namespace rovanta_abstract_renderer {

ViewStore::ViewStore(bool no_countdown, std::uint64_t fallback_tps)
    : no_countdown_(no_countdown),
      fallback_tps_(fallback_tps > 0 && fallback_tps <= max_ticks_per_second
                        ? fallback_tps
                        : rovanta_model::constants::ticks_per_second) {}

std::expected<void, std::string> ViewStore::add(rovanta_model::render_view::Game view, tessaro::CustomTexts custom) {
  if (view.ticks_per_second == 0) view.ticks_per_second = fallback_tps_;
  if (auto fault = view_fault(view)) return std::unexpected(std::move(*fault));
  const double step = 1.0 / static_cast<double>(view.ticks_per_second);

  if (!added_.empty()) {
    const auto& carried = added_.back().view.hits;
    view.hits.insert(view.hits.end(), carried.begin(), carried.end());
    for (auto& hit : view.hits) {
      hit.life -= step;
      hit.position += hit.velocity * step;
    }
    std::erase_if(view.hits, [](const auto& hit) { return !(hit.life > 0); });
  }

  if (keeper_) {
    for (auto& [player, text] : custom) text = keeper_(std::move(text));
  }

  const bool countdown = !no_countdown_ && (added_.empty() || (added_.back().view.reset_ticks.has_value() &&
                                                               !view.reset_ticks.has_value()));
  const std::size_t frames = countdown ? 3 * static_cast<std::size_t>(view.ticks_per_second) : 0;
  added_.push_back({std::move(view), std::move(custom)});
  ends_.push_back(size() + frames + 1);
  return {};
}

const StoredView& ViewStore::operator[](std::size_t index) const {
  const std::size_t owner = static_cast<std::size_t>(std::upper_bound(ends_.begin(), ends_.end(), index) - ends_.begin());
  const StoredView& added = added_[owner];
  if (index == ends_[owner] - 1) return added;
  if (frame_index_ != index) {
    // Frames run -1, -2, ..., -3 x tps, then the view itself follows.
    const std::size_t first = owner == 0 ? 0 : ends_[owner - 1];
    frame_.view = added.view;
    frame_.view.reset_ticks = -static_cast<std::int64_t>(index - first + 1);
    frame_index_ = index;
  }
  return frame_;
}

std::size_t ViewStore::shown_index(double tick) const {
  const std::size_t last = size() - 1;
  if (!(tick >= 0)) return 0;
  if (tick >= static_cast<double>(last)) return last;
  return static_cast<std::size_t>(std::floor(tick));
}

bool ViewStore::need_processing(double tick) const {
  return static_cast<double>(size()) <= std::trunc(tick);
}

}  // namespace rovanta_abstract_renderer
