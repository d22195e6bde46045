#include "abstract_renderer/view_store.hpp"

#include <algorithm>
#include <cmath>

namespace rovanta_abstract_renderer {

void ViewStore::add(rovanta_model::render_view::Game view, tessaro::CustomTexts custom) {
  if (view.ticks_per_second == 0) view.ticks_per_second = fallback_tps_;
  const double step = 1.0 / static_cast<double>(view.ticks_per_second);

  if (!views_.empty()) {
    const auto& carried = views_.back().view.hits;
    view.hits.insert(view.hits.end(), carried.begin(), carried.end());
    for (auto& hit : view.hits) {
      hit.life -= step;
      hit.position += hit.velocity * step;
    }
    std::erase_if(view.hits, [](const auto& hit) { return !(hit.life > 0); });
  }

  const bool countdown = !no_countdown_ && (views_.empty() || (views_.back().view.reset_ticks.has_value() &&
                                                               !view.reset_ticks.has_value()));
  if (countdown) {
    const std::int64_t frames = 3 * static_cast<std::int64_t>(view.ticks_per_second);
    for (std::int64_t k = 1; k <= frames; ++k) {
      StoredView& frame = views_.emplace_back(StoredView{view, {}});
      frame.view.reset_ticks = -k;
    }
  }
  views_.push_back({std::move(view), std::move(custom)});
}

std::size_t ViewStore::shown_index(double tick) const {
  const std::size_t last = views_.size() - 1;
  if (!(tick >= 0)) return 0;
  if (tick >= static_cast<double>(last)) return last;
  return static_cast<std::size_t>(std::floor(tick));
}

bool ViewStore::need_processing(double tick) const {
  return static_cast<double>(views_.size()) <= std::trunc(tick);
}

}  // namespace rovanta_abstract_renderer
