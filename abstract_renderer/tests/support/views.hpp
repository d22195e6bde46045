/*
 * Builders of small model values for the viewer's tests: a game view with zero scores and a ball
 * of radius 2 at height 2, a robot of radius 1, and default-arena rules at 60 ticks per second.
 */
#pragma once
// Small render views for the viewer's tests.
#include "model/arena.hpp"
#include "model/client_view.hpp"
#include "model/render_view.hpp"

#include <optional>

namespace rovanta_abstract_renderer::testing_support {

inline rovanta_model::render_view::Game view(std::uint64_t tick, std::optional<std::int64_t> reset = std::nullopt,
                                             std::uint64_t tps = 60) {
  rovanta_model::render_view::Game v;
  v.current_tick = tick;
  v.ticks_per_second = tps;
  v.scores = {0, 0};
  v.reset_ticks = reset;
  v.ball.position = {0, 2, 0};
  v.ball.radius = 2;
  return v;
}

inline rovanta_model::render_view::Robot robot(std::uint64_t id, geom::Vec3<double> position) {
  rovanta_model::render_view::Robot r;
  r.id = id;
  // Ids 0 to 2 go to player 0 and higher ids to player 1, so robot(3, ...) is player 1.
  r.player_index = id > 2 ? 1 : 0;
  r.position = position;
  r.radius = 1;
  return r;
}

inline rovanta_model::client_view::Rules rules() {
  rovanta_model::client_view::Rules r;
  r.arena = rovanta_model::client_view::default_arena();
  r.max_tick_count = 18000;
  r.TICKS_PER_SECOND = 60;
  return r;
}

}  // namespace rovanta_abstract_renderer::testing_support
