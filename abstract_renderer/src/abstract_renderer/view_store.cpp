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

std::expected<void, std::string> ViewStore::check(const rovanta_model::render_view::Game& view) const {
  if (auto fault = view_fault(view, fallback_tps_)) return std::unexpected(std::move(*fault));
  return {};
}

std::expected<void, std::string> ViewStore::add(rovanta_model::render_view::Game view, tessaro::CustomTexts custom) {
  if (auto checked = check(view); !checked) return checked;
  if (view.ticks_per_second == 0) view.ticks_per_second = fallback_tps_;
  const double step = 1.0 / static_cast<double>(view.ticks_per_second);

  if (keeper_) {
    for (auto& [player, text] : custom) text = keeper_(std::move(text));
  }

  const bool countdown = !no_countdown_ && (added_.empty() || (added_.back().stored.view.reset_ticks.has_value() &&
                                                               !view.reset_ticks.has_value()));
  const std::size_t frames = countdown ? 3 * static_cast<std::size_t>(view.ticks_per_second) : 0;
  const std::size_t index = added_.size();
  added_.push_back({{std::move(view), std::move(custom)}, step, index});
  carry(newest_hits_, added_.back(), index);
  // Shown hits come newest view first: the last one is from the oldest view.
  if (!newest_hits_.empty()) added_.back().first_shown = newest_hits_.back().origin;
  ends_.push_back(size() + frames + 1);
  return {};
}

void ViewStore::carry(std::vector<ShownHit>& hits, const Added& view, std::size_t index) {
  std::vector<ShownHit> next;
  next.reserve(view.stored.view.hits.size() + hits.size());
  for (const auto& hit : view.stored.view.hits) next.push_back({hit, index});
  next.insert(next.end(), hits.begin(), hits.end());
  if (index > 0) {
    for (auto& shown : next) {
      shown.hit.life -= view.step;
      shown.hit.position += shown.hit.velocity * view.step;
    }
    std::erase_if(next, [](const ShownHit& shown) { return !(shown.hit.life > 0); });
  }
  hits = std::move(next);
}

const std::vector<ViewStore::ShownHit>& ViewStore::shown_hits(std::size_t index) const {
  if (index == added_.size() - 1) return newest_hits_;
  if (hits_index_ == index) return hits_;
  // Played forwards, a view is one step from the one shown before it; anything
  // else is worked out from the oldest view whose hits it still shows. The same
  // steps in the same order give the same values, to the bit.
  if (hits_index_ == none || hits_index_ + 1 != index) {
    hits_.clear();
    for (std::size_t k = added_[index].first_shown; k < index; ++k) carry(hits_, added_[k], k);
  }
  carry(hits_, added_[index], index);
  hits_index_ = index;
  return hits_;
}

std::size_t ViewStore::held_hits() const {
  std::size_t held = newest_hits_.size() + hits_.size();
  for (const Added& added : added_) held += added.stored.view.hits.size();
  return held;
}

const StoredView& ViewStore::operator[](std::size_t index) const {
  const std::size_t owner = static_cast<std::size_t>(std::upper_bound(ends_.begin(), ends_.end(), index) - ends_.begin());
  const Added& added = added_[owner];
  const bool countdown_frame = index != ends_[owner] - 1;
  // A view that shows no earlier view's hits and whose own are not aged is
  // shown as it was stored.
  if (!countdown_frame && added.first_shown == owner && (owner == 0 || added.stored.view.hits.empty())) {
    return added.stored;
  }
  if (frame_index_ != index) {
    const std::vector<ShownHit>& hits = shown_hits(owner);
    frame_.view = added.stored.view;
    frame_.view.hits.clear();
    frame_.view.hits.reserve(hits.size());
    for (const ShownHit& shown : hits) frame_.view.hits.push_back(shown.hit);
    if (countdown_frame) {
      // Frames run -1, -2, ..., -3 x tps, then the view itself follows.
      const std::size_t first = owner == 0 ? 0 : ends_[owner - 1];
      frame_.view.reset_ticks = -static_cast<std::int64_t>(index - first + 1);
      frame_.custom.clear();
    } else {
      frame_.custom = added.stored.custom;
    }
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
