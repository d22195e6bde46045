#pragma once
// Every view the viewer has been given, with the players' debug texts: hits
// carried over and aged from view to view, countdown frames put in front of the
// first view and of the first view after each goal pause. Each view holds only
// its own hits; what it shows of earlier views' is worked out when it is shown.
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
  // What `add` would refuse the view for, without storing it.
  std::expected<void, std::string> check(const rovanta_model::render_view::Game& view) const;

  std::size_t size() const { return ends_.empty() ? 0 : ends_.back(); }
  bool empty() const { return ends_.empty(); }
  // The view at a stored index, with the hits it shows. Countdown frames and
  // the hits carried into a view are made when asked for (3 x tps copies of a
  // view, or a copy of every hit in each view of its life, would let a log
  // fill the memory many times its size), so the reference holds until
  // another index is asked for.
  const StoredView& operator[](std::size_t index) const;
  const StoredView& back() const { return (*this)[size() - 1]; }

  // The stored view shown at a playback position: min(floor(tick), n - 1).
  // Needs at least one view.
  std::size_t shown_index(double tick) const;
  // True once the position has reached the end of the stored views.
  bool need_processing(double tick) const;

  // Hits held in memory: every view's own, once, and those worked out for
  // the newest view and for the view last asked for.
  std::size_t held_hits() const;

 private:
  // A hit as a view shows it, with the added view it came from.
  struct ShownHit {
    rovanta_model::render_view::Hit hit;
    std::size_t origin;
  };
  struct Added {
    // The view with its own hits only, as it came.
    StoredView stored;
    // The step its hits age by, 1 / its ticks per second.
    double step;
    // The oldest added view whose hits still show in this one.
    std::size_t first_shown;
  };
  // One view further: the view's own hits first, then those shown before it,
  // all one tick older, without the spent ones. The very first view keeps its
  // hits as they are.
  static void carry(std::vector<ShownHit>& hits, const Added& view, std::size_t index);
  // The hits added view `index` shows.
  const std::vector<ShownHit>& shown_hits(std::size_t index) const;

  std::deque<Added> added_;
  // Stored index one past each added view: its countdown frames come before it.
  std::vector<std::size_t> ends_;
  bool no_countdown_;
  std::uint64_t fallback_tps_;
  CustomKeeper keeper_;
  // The hits the newest view shows, carried on to the next one.
  std::vector<ShownHit> newest_hits_;
  static constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
  mutable std::size_t hits_index_ = none;
  mutable std::vector<ShownHit> hits_;
  mutable std::size_t frame_index_ = none;
  mutable StoredView frame_;
};

}  // namespace rovanta_abstract_renderer
