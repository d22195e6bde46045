#include "fancy_renderer/fancy_renderer.hpp"

#include "fancy_renderer/fonts.hpp"
#include "fancy_renderer/shadow/shader_include.hpp"

#include "logging/fatal.hpp"
#include "vistrel/context.hpp"

#include <vector>

namespace rovanta_fancy_renderer {

namespace {

std::shared_ptr<vistrel::font::Font> names_font(const EngineServices& gpu) {
  const auto data = fonts::names();
  auto font = vistrel::font::Font::create_with(gpu.gl, *gpu.shaders, std::vector<std::uint8_t>(data.begin(), data.end()));
  if (!font) logging::fatal("Failed to load the 3D view's font", font.error().display());
  return std::make_shared<vistrel::font::Font>(std::move(*font));
}

}  // namespace

std::unique_ptr<FancyRenderer> FancyRenderer::create(const EngineServices& engine,
                                                     const rovanta_model::client_view::Rules& rules, Assets assets,
                                                     const rovanta_abstract_renderer::ui::texts::Texts& texts) {
  // Before any program of the view is compiled.
  register_shader_include(engine.engine->shader_lib());
  auto scales = arena::load_textures_properties(std::string(arena::textures_file_name));
  if (!scales) logging::fatal("Failed to read texture scales", scales.error());
  auto renderer = std::make_unique<FancyRenderer>(engine, rules, std::move(assets), *scales, texts);
  renderer->context_ = engine.engine;
  return renderer;
}

FancyRenderer::FancyRenderer(const EngineServices& gpu, const rovanta_model::client_view::Rules& rules, Assets assets,
                             const arena::ArenaTexturesProperties& scales,
                             const rovanta_abstract_renderer::ui::texts::Texts& texts)
    : texts_(texts),
      rules_(rules),
      font_(names_font(gpu)),
      arena_(arena::Arena::create_with(gpu, rules.arena, std::move(assets.arena), scales)),
      robots_{robot::Robots(gpu, std::move(assets.green_robots), 0u),
              robot::Robots(gpu, std::move(assets.orange_robots), 1u)},
      particles_(gpu),
      under_circle_(gpu),
      hits_(gpu),
      glow_(gpu),
      sky_(gpu, std::move(assets.sky)),
      environment_(gpu, std::move(assets.environment), rules.arena),
      dynamic_shadow_map_(gpu.gl),
      region_clear_(gpu.gl, *gpu.shaders),
      // The landscape, around the origin and unwarped; filled once, below.
      static_shadow_map_(gpu.gl, ShadowMap::side, 300.0f, false),
      goal_shield_(gpu, rules.arena, *font_, texts.goal),
      ball_(gpu, std::move(assets.ball)),
      nitro_pack_(gpu, std::move(assets.nitro_pack)),
      score_board_(gpu, std::move(assets.score_board), ui::embedded_fonts(gpu), texts) {
  static_shadow_map_.clear();
  environment_.draw_shadow(static_shadow_map_);
  for (std::size_t team = 0; team < robots_.size(); ++team) {
    Box3 all = box_of(robots_[team].part_vertices(robot::Part::Body));
    for (std::size_t part = 0; part < robot::part_count; ++part) {
      all = united(all, box_of(robots_[team].part_vertices(robot::Part(part))));
    }
    robot_box_[team] = all;
  }
  ball_box_ = box_of(ball_.model().vertices());
  // The robots are drawn unblended; the ball and the packs blended, which
  // covers like unblended only with fully opaque textures.
  opaque_bodies_ = ball_.model().opaque() && nitro_pack_.model().opaque();
  pack_box_ = box_of(nitro_pack_.model().vertices());
}

void FancyRenderer::update(double delta_time) { score_board_.update(delta_time); }

void FancyRenderer::set_frame_savings(bool on) {
  savings_ = on;
  arena_.set_specialised(on);
  environment_.set_specialised(on);
}

std::string FancyRenderer::name() const { return std::string(texts_.fancy_view); }

void FancyRenderer::draw(rastel::Framebuffer& framebuffer, const rovanta_abstract_renderer::FrameInput& frame) {
  const auto& view = frame.view;
  const double outside_wall_opacity = frame.outside_wall_opacity;
  // The flames leave from the hands as the robots were drawn last frame: before posing them anew.
  run_flames(view);
  const auto pixels = framebuffer.get_size();
  const FramePlan plan = plan_frame({view, rules_, frame.camera_mode, frame.names, texts_, score_board_.running_time(),
                                     {float(pixels.x), float(pixels.y)}, {&robots_[0].states(), &robots_[1].states()},
                                     robot::random_angle});
  const CameraUniforms u = camera_uniforms(frame.camera);

  cast_shadows(plan, u, {frame.camera.position.x, frame.camera.position.z});
  if (savings_ && opaque_bodies_) {
    draw_ground_first(framebuffer, plan, u, outside_wall_opacity);
  } else {
    draw_scenery(framebuffer, u);
    draw_bodies(framebuffer, plan, u);
    draw_arena(framebuffer, plan, u, true, outside_wall_opacity);
  }
  draw_effects(framebuffer, plan, view, u);
  draw_arena(framebuffer, plan, u, false, outside_wall_opacity);
  draw_overlay(framebuffer, plan);
}

// Flames in game time, emitted from the robots of the view drawn last.
void FancyRenderer::run_flames(const rovanta_model::render_view::Game& view) {
  const particles::HandsLookup hands = [this](std::uint64_t id) {
    auto found = robots_[0].hands_pos(id);
    return found ? found : robots_[1].hands_pos(id);
  };
  particles::run_frame(particles_, flame_clock_, view, last_view_ ? &*last_view_ : nullptr, hands);
  last_view_ = view;
}

// The moving bodies into the dynamic map, around the camera.
void FancyRenderer::cast_shadows(const FramePlan& plan, const CameraUniforms& camera, geom::Vec2<float> map_center) {
  ShadowMap& map = dynamic_shadow_map_;
  // Outside what was written since the last whole clear the map is still clear.
  if (savings_ && dynamic_written_) {
    region_clear_.clear(map, *dynamic_written_);
  } else {
    map.clear();
  }
  dynamic_written_ = caster_reach(plan, map_center);
  rastel::Framebuffer& target = map.framebuffer();
  const ShadowUniforms s = map.material_uniforms();
  for (std::size_t team = 0; team < robots_.size(); ++team) robots_[team].draw(target, plan.robots[team], camera, &s);
  ball_.draw_shadow(target, plan.ball.position, plan.ball.radius, camera, s);
  for (const auto& pack : plan.packs) nitro_pack_.draw_shadow(target, pack.position, pack.radius, plan.pack_angle, camera, s);
}

// Every texel this frame's shadow pass can write.
TexelRect FancyRenderer::caster_reach(const FramePlan& plan, geom::Vec2<float> map_center) const {
  const ShadowMap& map = dynamic_shadow_map_;
  const MapMapping mapping{map_center, map.coverage, map.warp, map.texture().get_size().x};
  TexelRect reach{};
  for (std::size_t team = 0; team < robots_.size(); ++team) {
    for (const robot::Pose& p : plan.robots[team]) {
      for (const geom::Mat4<float>* m : {&p.body, &p.left_leg, &p.right_leg, &p.first_hand, &p.second_hand, &p.head}) {
        reach = united(reach, map_reach(placed_box(robot_box_[team], *m), mapping));
      }
    }
  }
  const auto identity = geom::Mat4<float>::identity();
  reach = united(reach, map_reach(placed_box(ball_box_, identity, plan.ball.radius, plan.ball.position), mapping));
  const auto turn = pack_model_matrix(plan.pack_angle);
  for (const auto& pack : plan.packs) {
    reach = united(reach, map_reach(placed_box(pack_box_, turn, pack.radius, pack.position), mapping));
  }
  return reach;
}

// Sky, then the landscape and buildings shadowed by the static map.
void FancyRenderer::draw_scenery(rastel::Framebuffer& framebuffer, const CameraUniforms& camera) {
  sky_.draw(framebuffer, camera);
  environment_.draw(framebuffer, camera, static_shadow_map_);
}

// The scenery, the bodies and the arena's leading fully opaque parts (the
// floor, the low corners and the goal outlines) all cover what lies behind
// them and write depth under the test "less", so each pixel keeps the nearest
// of their fragments whichever is drawn first, except where two reach one
// depth: there the first drawn stays. The scenery never touches the arena or
// the bodies, but a body resting on the floor meets it, so the bodies still
// come before the floor. Drawn before the scenery, the floor hides the
// landscape under the arena from the depth test, which then skips its
// shading. The sky under everything and the parts' own order stay as they were.
void FancyRenderer::draw_ground_first(rastel::Framebuffer& framebuffer, const FramePlan& plan,
                                      const CameraUniforms& camera, double outside_wall_opacity) {
  const std::size_t lead = arena_.opaque_lead();
  sky_.draw(framebuffer, camera);
  draw_bodies(framebuffer, plan, camera);
  arena_.draw_parts(framebuffer, camera, dynamic_shadow_map_, plan.goal_flash, true, outside_wall_opacity, 0, lead);
  environment_.draw(framebuffer, camera, static_shadow_map_);
  arena_.draw_parts(framebuffer, camera, dynamic_shadow_map_, plan.goal_flash, true, outside_wall_opacity, lead,
                    arena_.parts().size());
}

void FancyRenderer::draw_bodies(rastel::Framebuffer& framebuffer, const FramePlan& plan, const CameraUniforms& camera) {
  ball_.draw(framebuffer, plan.ball.position, plan.ball.radius, plan.ball_rotation, camera);
  for (const auto& pack : plan.packs) nitro_pack_.draw(framebuffer, pack.position, pack.radius, plan.pack_angle, camera);
  for (std::size_t team = 0; team < robots_.size(); ++team) robots_[team].draw(framebuffer, plan.robots[team], camera);
}

// Inside: what faces the camera, glowing towards the scorer after a goal;
// outside: what faces away, translucent, over the effects.
void FancyRenderer::draw_arena(rastel::Framebuffer& framebuffer, const FramePlan& plan, const CameraUniforms& camera,
                               bool inside, double outside_wall_opacity) {
  arena_.draw(framebuffer, camera, dynamic_shadow_map_, plan.goal_flash, inside, outside_wall_opacity);
}

// Rings under the bodies, glows over the packs, the shield over the goal
// scored into, bursts and flames.
void FancyRenderer::draw_effects(rastel::Framebuffer& framebuffer, const FramePlan& plan,
                                 const rovanta_model::render_view::Game& view, const CameraUniforms& camera) {
  for (const Marker& ring : plan.rings) under_circle_.draw(framebuffer, ring.position, ring.size, ring.color, camera);
  for (const Marker& glow : plan.glows) glow_.draw(framebuffer, glow.position, glow.size, glow.color, camera);
  if (plan.shield) goal_shield_.draw(framebuffer, *plan.shield, camera);
  hits_.update(view.hits);
  hits_.draw(framebuffer, camera);
  particles_.draw(framebuffer, camera);
}

void FancyRenderer::draw_overlay(rastel::Framebuffer& framebuffer, const FramePlan& plan) {
  score_board_.draw(framebuffer, plan.score_board);
}

}  // namespace rovanta_fancy_renderer
