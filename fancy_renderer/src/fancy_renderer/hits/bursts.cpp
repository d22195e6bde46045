/*
 * Turns the view's collision markers into burst squares. One random pattern of 30 offsets is
 * shared by every burst. Each marker scales the pattern by its age around its contact point and
 * colours it by the hitting team.
 */
#include "fancy_renderer/hits/bursts.hpp"

#include "model/constants.hpp"
#include "rng/global_rng.hpp"
#include "rng/uniform.hpp"

#include <algorithm>

namespace rovanta_fancy_renderer::hits {

Pattern random_pattern() {
  auto& rng = rng::global_rng();
  Pattern pattern{};
  for (auto& offset : pattern) {
    const float x = rng::uniform_f32(rng, -1.0f, 1.0f);
    const float y = rng::uniform_f32(rng, -1.0f, 1.0f);
    const float z = rng::uniform_f32(rng, -1.0f, 1.0f);
    offset = {x, y, z};
  }
  return pattern;
}

// Player 0 is green and player 1 red; anything else, including no player, is translucent grey.
color::Color<float> burst_color(const std::optional<std::uint64_t>& player_index) {
  if (player_index == 0u) return {0.2f, 1.0f, 0.5f, 1.0f};
  if (player_index == 1u) return {1.0f, 0.2f, 0.2f, 1.0f};
  return {0.7f, 0.7f, 0.7f, 0.5f};
}

void burst_instances(const Pattern& pattern, std::span<const rovanta_model::render_view::Hit> hits,
                     std::vector<Instance>& out) {
  out.clear();
  out.reserve(hits.size() * burst_size);
  for (const auto& hit : hits) {
    // A fresh marker (the model's longest life) sits on the contact point.
    const float spread =
        std::clamp(1.0f - float(hit.life) / float(rovanta_model::constants::hit_max_life), 0.0f, 1.0f);
    const geom::Vec3<float> at{float(hit.position.x), float(hit.position.y), float(hit.position.z)};
    // Life is capped at 1 because the shader sizes the squares by 1 - life.
    const float life = float(std::min(hit.life, 1.0));
    const color::Color<float> colour = burst_color(hit.player_index);
    for (const auto& offset : pattern) out.push_back(Instance{(offset * 2.0f) * spread + at, life, colour});
  }
}

}  // namespace rovanta_fancy_renderer::hits
