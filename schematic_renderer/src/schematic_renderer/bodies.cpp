/*
 * Turns one render view into spheres in drawing order: the ball, then the nitro packs that are not
 * respawning, then the robots. Every double is narrowed to a float, and a value beyond the float
 * range becomes a signed infinity.
 */
#include "schematic_renderer/bodies.hpp"

#include <cmath>
#include <limits>

namespace rovanta_schematic_renderer {

float narrow(double value) {
  constexpr double max = std::numeric_limits<float>::max();
  // For example, 1e39 is above the float maximum of about 3.4e38, so it becomes +infinity. A NaN
  // fails both tests and goes to the cast.
  if (value > max) return std::numeric_limits<float>::infinity();
  if (value < -max) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

geom::Vec3<float> narrow(const geom::Vec3<double>& value) { return {narrow(value.x), narrow(value.y), narrow(value.z)}; }

std::vector<BodySphere> body_spheres(const rovanta_model::render_view::Game& view) {
  std::vector<BodySphere> spheres;
  // This is an upper bound; each skipped pack leaves one slot unused.
  spheres.reserve(1 + view.nitro_packs.size() + view.robots.size());
  spheres.push_back({narrow(view.ball.position), narrow(view.ball.radius), {0.8f, 0.8f, 0.8f, 1.0f}});
  for (const auto& pack : view.nitro_packs) {
    if (pack.respawn_ticks) continue;  // still respawning
    spheres.push_back({narrow(pack.position), narrow(pack.radius), {0, 0, 1, 1}});
  }
  for (const auto& robot : view.robots) {
    // Player 0 is green and any other index is red, full bright with nitro applied and half bright
    // without; player 1 with nitro gives {1,0,0,1}.
    const float c = robot.applied_nitro ? 1.0f : 0.5f;
    const color::Color<float> colour = robot.player_index == 0 ? color::Color<float>{0, c, 0, 1}
                                                               : color::Color<float>{c, 0, 0, 1};
    spheres.push_back({narrow(robot.position), narrow(robot.radius), colour});
  }
  return spheres;
}

}  // namespace rovanta_schematic_renderer
