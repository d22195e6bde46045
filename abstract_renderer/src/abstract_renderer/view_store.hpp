#pragma once
// Every view the viewer has been given, with the players' debug texts: hits
// carried over and aged from view to view, countdown frames put in front of the
// first view and of the first view after each goal pause.
#include "model/render_view.hpp"
#include "tessaro/game_renderer.hpp"

#include <cstddef>
#include <cstdint>
#include <deque>

namespace rovanta_abstract_renderer {

struct StoredView {
  rovanta_model::render_view::Game view;
  tessaro::CustomTexts custom;
};

class ViewStore {
 public:
  // `fallback_tps` stands in for a view's rate when the view says 0 (only a
  // hand-made log does): 0 would divide the hit ageing and every renderer's
  // countdown by zero.
  ViewStore(bool no_countdown, std::uint64_t fallback_tps)
      : no_countdown_(no_countdown), fallback_tps_(fallback_tps > 0 ? fallback_tps : 60) {}

  void add(rovanta_model::render_view::Game view, tessaro::CustomTexts custom);

  std::size_t size() const { return views_.size(); }
  bool empty() const { return views_.empty(); }
  // References stay valid while views are added: views are never moved.
  const StoredView& operator[](std::size_t index) const { return views_[index]; }
  const StoredView& back() const { return views_.back(); }

  // The stored view shown at a playback position: min(floor(tick), n - 1).
  // Needs at least one view.
  std::size_t shown_index(double tick) const;
  // True once the position has reached the end of the stored views.
  bool need_processing(double tick) const;

 private:
  std::deque<StoredView> views_;
  bool no_countdown_;
  std::uint64_t fallback_tps_;
};

}  // namespace rovanta_abstract_renderer
