#pragma once
// A match without a generator, that the tests can compute by hand: the default
// arena, two players, fixed starting positions, no shuffle, restitution 0.5.
#include "model/game.hpp"

#include <cstdint>

namespace model_test {

inline rovanta_model::Game fixed_match(std::uint64_t team_size = 2, bool nitro = false) {
  rovanta_model::Options options;
  options.disable_random = true;
  options.team_size = team_size;
  options.nitro = nitro;
  return rovanta_model::Game::init_with_arena(2, options, rovanta_model::client_view::default_arena());
}

}  // namespace model_test
