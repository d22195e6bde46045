#include "fancy_renderer/fancy_renderer.hpp"

#include "fancy_renderer/arena/goal_flash.hpp"
#include "fancy_renderer/colors.hpp"
#include "fancy_renderer/fonts.hpp"
#include "fancy_renderer/shadow/shader_include.hpp"

#include "logging/fatal.hpp"
#include "vistrel/context.hpp"

#include <vector>

namespace rovanta_fancy_renderer {

namespace {

geom::Vec3<float> f32(const geom::Vec3<double>& v) {
  return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

std::shared_ptr<vistrel::font::Font> names_font(const Gpu& gpu) {
  const auto data = fonts::names();
  auto font = vistrel::font::Font::create_with(gpu.gl, gpu.shaders, std::vector<std::uint8_t>(data.begin(), data.end()));
  if (!font) logging::fatal("Failed to load the 3D view's font", font.error().display());
  return std::make_shared<vistrel::font::Font>(std::move(*font));
}


}  // namespace

std::string renderer_name(std::string_view locale) { return locale == "ru" ? "полноценная" : "fancy"; }

float pack_angle(const rovanta_model::render_view::Game& view) {
  if (view.ticks_per_second == 0) return 0.0f;
  return static_cast<float>(view.current_tick) / static_cast<float>(view.ticks_per_second) * 0.5f;
}

std::unique_ptr<FancyRenderer> FancyRenderer::create(const std::shared_ptr<vistrel::context::Context>& context,
                                                     const rovanta_model::client_view::Rules& rules, Assets assets) {
  // Before any program of the view is compiled.
  register_shader_include(context->shader_lib());
  auto scales = arena::load_textures_properties(std::string(arena::textures_file_name));
  if (!scales) logging::fatal("Failed to read texture scales", scales.error());
  auto renderer = create_with(Gpu::of(*context), rules, std::move(assets), *scales, [context] { return context->locale(); });
  renderer->context_ = context;
  return renderer;
}

std::unique_ptr<FancyRenderer> FancyRenderer::create_with(const Gpu& gpu, const rovanta_model::client_view::Rules& rules,
                                                          Assets assets, const arena::ArenaTexturesProperties& scales,
                                                          std::function<std::string()> locale) {
  std::unique_ptr<FancyRenderer> r(new FancyRenderer());
  r->font_ = names_font(gpu);
  r->gl_ = gpu.gl;
  r->locale_ = std::move(locale);
  r->rules_ = rules;
  r->arena_.emplace(arena::Arena::create_with(gpu, rules.arena, std::move(assets.arena), scales));
  r->robots_.emplace_back(gpu, std::move(assets.green_robots), 0u);
  r->robots_.emplace_back(gpu, std::move(assets.orange_robots), 1u);
  r->particles_.emplace(gpu);
  r->under_circle_.emplace(gpu);
  r->hits_.emplace(gpu);
  r->glow_.emplace(gpu);
  r->sky_.emplace(gpu, std::move(assets.sky));
  r->environment_.emplace(gpu, std::move(assets.environment), rules.arena);
  r->dynamic_shadow_map_.emplace(gpu.gl);
  // The banner keeps the language of this moment.
  r->goal_shield_.emplace(gpu, rules.arena, *r->font_, r->locale_());
  r->ball_.emplace(gpu, std::move(assets.ball));
  r->nitro_pack_.emplace(gpu, std::move(assets.nitro_pack));
  r->score_board_.emplace(gpu, std::move(assets.score_board), ui::embedded_fonts(gpu), r->locale_);
  return r;
}

void FancyRenderer::update(double delta_time) { score_board_->update(delta_time); }

std::string FancyRenderer::name() const { return renderer_name(locale_()); }

void FancyRenderer::draw(rastel::Framebuffer& framebuffer, const rovanta_model::render_view::Game& view,
                         const tessaro::CustomTexts& /*custom*/, const rovanta_abstract_renderer::CameraMode& camera_mode,
                         const rovanta_abstract_renderer::PlayerNames& names,
                         const rovanta_abstract_renderer::camera::Camera& camera, double outside_wall_opacity) {
  // 1. Flames in game time, emitted from the robots of the view drawn last.
  const particles::HandsLookup hands = [this](std::uint64_t id) {
    auto found = robots_[0].hands_pos(id);
    return found ? found : robots_[1].hands_pos(id);
  };
  particles::run_frame(*particles_, flame_clock_, view, last_view_ ? &*last_view_ : nullptr, hands);
  // 2, 3.
  const CameraUniforms u = camera.uniforms();
  last_view_ = view;

  // 4. Moving bodies into the dynamic map, around the camera.
  const float angle = pack_angle(view);
  const auto ball_position = f32(view.ball.position);
  const auto ball_radius = static_cast<float>(view.ball.radius);
  {
    ShadowMap& map = *dynamic_shadow_map_;
    map.clear();
    rastel::Framebuffer target = map.framebuffer();
    const ShadowUniforms s = map.material_uniforms();
    for (auto& team : robots_) team.draw(target, rules_, view, u, true, s);
    ball_->draw_shadow(target, ball_position, ball_radius, u, s);
    for (const auto& pack : view.nitro_packs) {
      if (!pack.respawn_ticks) {
        nitro_pack_->draw_shadow(target, f32(pack.position), static_cast<float>(pack.radius), angle, u, s);
      }
    }
  }
  // 5. The landscape into its own map, once.
  if (!static_shadow_map_) {
    ShadowMap& map = static_shadow_map_.emplace(gl_);
    map.coverage = 300.0f;
    map.warp = false;
    map.clear();
    environment_->draw_shadow(map);
  }

  // 6 - 10. Sky, scenery, ball, packs, robots.
  sky_->draw(framebuffer, u);
  environment_->draw(framebuffer, u, *static_shadow_map_);
  ball_->draw(framebuffer, ball_position, ball_radius,
              geom::Quat<float>{static_cast<float>(view.ball.rotation.i), static_cast<float>(view.ball.rotation.j),
                                static_cast<float>(view.ball.rotation.k), static_cast<float>(view.ball.rotation.w)},
              u);
  for (const auto& pack : view.nitro_packs) {
    if (!pack.respawn_ticks) nitro_pack_->draw(framebuffer, f32(pack.position), static_cast<float>(pack.radius), angle, u);
  }
  for (auto& team : robots_) team.draw(framebuffer, rules_, view, u, false);

  // 11, 12. The arena from inside, glowing towards the scorer after a goal.
  const auto flash = arena::goal_flash(view);
  arena_->draw(framebuffer, u, *dynamic_shadow_map_, flash, true, outside_wall_opacity);

  // 13, 14. Rings under the bodies, glows over the packs that can be taken.
  for (const auto& robot : view.robots) {
    // A player index without a team colour comes only from an edited log: no ring.
    if (const auto colour = colors::team(robot.player_index)) {
      under_circle_->draw(framebuffer, f32(robot.position), static_cast<float>(robot.radius), *colour, u);
    }
  }
  under_circle_->draw(framebuffer, ball_position, ball_radius, {1, 1, 1, 1}, u);
  for (const auto& pack : view.nitro_packs) {
    if (pack.respawn_ticks) continue;
    glow_->draw(framebuffer, f32(pack.position), static_cast<float>(pack.radius) * 2.0f,
                {colors::neutral.r, colors::neutral.g, colors::neutral.b, 0.3f}, u);
  }

  // 15. The shield over the goal scored into.
  if (flash) {
    if (const auto placement = goal_shield::shield_placement(view, rules_.arena.depth)) {
      goal_shield_->draw(framebuffer, *placement, u);
    }
  }

  // 16, 17. Bursts and flames.
  hits_->update(view.hits);
  hits_->draw(framebuffer, u);
  particles_->draw(framebuffer, u);

  // 18. What faces away from the camera, translucent.
  arena_->draw(framebuffer, u, *dynamic_shadow_map_, flash, false, outside_wall_opacity);

  // 19.
  score_board_->draw(framebuffer, rules_, view, camera_mode, names);
}

}  // namespace rovanta_fancy_renderer
