#pragma once
// Every view the viewer has been given, with the players' debug texts: hits
// carried over and aged from view to view, countdown frames put in front of the
// first view and of the first view after each goal pause.
#include "model/render_view.hpp"
#include "tessaro/game_renderer.hpp"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace rovanta_abstract_renderer {

struct StoredView {
  rovanta_model::render_view::Game view;
  tessaro::CustomTexts custom;
};

// Turns one player's debug text into one that draws exactly the same but
// holds no more than can be drawn of it.
using CustomKeeper = std::function<std::string(std::string text)>;

class ViewStore {
 public:
  // `fallback_tps` stands in for a view's rate when the view says 0 (only a
  // hand-made log does): 0 would divide the hit ageing and every renderer's
  // countdown by zero. A fallback beyond the views' own bound is not used either.
  ViewStore(bool no_countdown, std::uint64_t fallback_tps);

  // Every debug text is stored as `keeper` makes it; without one, whole.
  void keep_custom_with(CustomKeeper keeper) { keeper_ = std::move(keeper); }

  // Refuses, storing nothing, a view whose values are beyond the viewer's
  // bounds (`view_fault`); the error names the field.
  std::expected<void, std::string> add(rovanta_model::render_view::Game view, tessaro::CustomTexts custom);

  std::size_t size() const { return ends_.empty() ? 0 : ends_.back(); }
  bool empty() const { return ends_.empty(); }
  // An added view's reference stays valid while views are added: added views
  // are never moved. A countdown frame is made when asked for (3 x tps copies
  // of a view would let one log line fill the memory); its reference holds
  // until another countdown frame is asked for.
  const StoredView& operator[](std::size_t index) const;
  const StoredView& back() const { return added_.back(); }

  // The stored view shown at a playback position: min(floor(tick), n - 1).
  // Needs at least one view.
  std::size_t shown_index(double tick) const;
  // True once the position has reached the end of the stored views.
  bool need_processing(double tick) const;

 private:
  std::deque<StoredView> added_;
  // Stored index one past each added view: its countdown frames come before it.
  std::vector<std::size_t> ends_;
  bool no_countdown_;
  std::uint64_t fallback_tps_;
  CustomKeeper keeper_;
  mutable std::size_t frame_index_ = std::numeric_limits<std::size_t>::max();
  mutable StoredView frame_;
};

}  // namespace rovanta_abstract_renderer
