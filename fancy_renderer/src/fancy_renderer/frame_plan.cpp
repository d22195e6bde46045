/*
 * Builds one `FramePlan` from the view and the rules. It converts the ball and the available packs
 * to single precision first, then poses both teams and derives the rings and glows from the
 * converted values. The goal flash, the shield and the score board come last. Posing writes into
 * the teams' animation states through `input.robot_states`, so planning is not free of side
 * effects.
 */
#include "fancy_renderer/frame_plan.hpp"

#include "fancy_renderer/colors.hpp"

namespace rovanta_fancy_renderer {

namespace {

geom::Vec3<float> f32(const geom::Vec3<double>& v) {
  return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

// Keeps the packs whose `respawn_ticks` tests false, in the view's order.
std::vector<PlacedBody> available_packs(const rovanta_model::render_view::Game& view) {
  std::vector<PlacedBody> packs;
  for (const auto& pack : view.nitro_packs) {
    if (!pack.respawn_ticks) packs.push_back({f32(pack.position), static_cast<float>(pack.radius)});
  }
  return packs;
}

std::vector<Marker> rings(const rovanta_model::render_view::Game& view, const PlacedBody& ball) {
  std::vector<Marker> rings;
  for (const auto& robot : view.robots) {
    // A player index without a team colour comes only from an edited log: no ring.
    if (const auto colour = colors::team(robot.player_index)) {
      rings.push_back({f32(robot.position), static_cast<float>(robot.radius), *colour});
    }
  }
  // The ball's ring is always last and opaque white, whatever the robots are.
  rings.push_back({ball.position, ball.radius, {1, 1, 1, 1}});
  return rings;
}

std::vector<Marker> glows(const std::vector<PlacedBody>& packs) {
  std::vector<Marker> glows;
  for (const auto& pack : packs) {
    // Each glow is twice the pack's radius, in the neutral colour at alpha 0.3.
    glows.push_back({pack.position, pack.radius * 2.0f, {colors::neutral.r, colors::neutral.g, colors::neutral.b, 0.3f}});
  }
  return glows;
}

}  // namespace

float pack_angle(const rovanta_model::render_view::Game& view) {
  if (view.ticks_per_second == 0) return 0.0f;
  // Example: tick 120 at 60 ticks per second is 2 s, which gives 1 radian. The zero check above
  // avoids a division by zero.
  return static_cast<float>(view.current_tick) / static_cast<float>(view.ticks_per_second) * 0.5f;
}

FramePlan plan_frame(const FramePlanInput& input) {
  const auto& view = input.view;
  FramePlan plan;
  plan.ball = {f32(view.ball.position), static_cast<float>(view.ball.radius)};
  plan.ball_rotation = {static_cast<float>(view.ball.rotation.i), static_cast<float>(view.ball.rotation.j),
                        static_cast<float>(view.ball.rotation.k), static_cast<float>(view.ball.rotation.w)};
  plan.packs = available_packs(view);
  plan.pack_angle = pack_angle(view);
  for (unsigned team = 0; team < 2; ++team) {
    // Both `robot_states` pointers are dereferenced, so neither may be null.
    plan.robots[team] = robot::pose_team(*input.robot_states[team], team, view, input.rules.arena, input.random_angle);
  }
  plan.rings = rings(view, plan.ball);
  plan.glows = glows(plan.packs);
  plan.goal_flash = arena::goal_flash(view);
  // The shield is only worked out when there is a flash, and `shield_placement` may still return
  // none.
  if (plan.goal_flash) plan.shield = goal_shield::shield_placement(view, input.rules.arena.depth);
  plan.score_board = ui::plan({input.rules.max_tick_count, view, input.camera_mode, input.names, input.texts,
                               input.running_time, input.framebuffer_size});
  return plan;
}

}  // namespace rovanta_fancy_renderer
