#pragma once
// The textured 3D view of a match: arena, sky and scenery, robots, ball and
// nitro packs with their shadows, flames, bursts, glows and rings, the goal
// shield and the score board, drawn in a fixed order every frame.
#include "fancy_renderer/arena/arena.hpp"
#include "fancy_renderer/assets.hpp"
#include "fancy_renderer/ball.hpp"
#include "fancy_renderer/environment/environment.hpp"
#include "fancy_renderer/flames.hpp"
#include "fancy_renderer/frame_plan.hpp"
#include "fancy_renderer/goal_shield.hpp"
#include "fancy_renderer/gpu.hpp"
#include "fancy_renderer/hits/hits.hpp"
#include "fancy_renderer/light_particle.hpp"
#include "fancy_renderer/nitro_pack.hpp"
#include "fancy_renderer/particles.hpp"
#include "fancy_renderer/robot/robots.hpp"
#include "fancy_renderer/shadow/caster_reach.hpp"
#include "fancy_renderer/shadow/region_clear.hpp"
#include "fancy_renderer/shadow/shadow_map.hpp"
#include "fancy_renderer/skybox.hpp"
#include "fancy_renderer/ui/ui.hpp"
#include "fancy_renderer/under_circle.hpp"

#include "abstract_renderer/renderer.hpp"
#include "model/client_view.hpp"
#include "model/render_view.hpp"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rovanta_fancy_renderer {

class FancyRenderer final : public rovanta_abstract_renderer::Renderer {
 public:
  // Registers the shader include in the engine context's library, reads
  // "textures.json" from the working folder and builds the view. Any failure
  // ends the program.
  static std::unique_ptr<FancyRenderer> create(const EngineServices& engine,
                                               const rovanta_model::client_view::Rules& rules, Assets assets,
                                               const rovanta_abstract_renderer::ui::texts::Texts& texts);
  // Over any GL context: the include must already be registered in
  // `gpu.shaders`. Loads the view's font, builds every drawer from the
  // consumed assets and fills the static shadow map.
  FancyRenderer(const EngineServices& gpu, const rovanta_model::client_view::Rules& rules, Assets assets,
                const arena::ArenaTexturesProperties& scales, const rovanta_abstract_renderer::ui::texts::Texts& texts);
  FancyRenderer(const FancyRenderer&) = delete;
  FancyRenderer& operator=(const FancyRenderer&) = delete;

  void update(double delta_time) override;
  // The debug texts are not shown in this view.
  void draw(rastel::Framebuffer& framebuffer, const rovanta_abstract_renderer::FrameInput& frame) override;
  std::string name() const override;
  std::shared_ptr<vistrel::font::Font> default_font() const override { return font_; }

  const arena::Arena& arena() const { return arena_; }
  const particles::Particles& particles() const { return particles_; }

  // On (the default): the cheaper ways to the same frame (specialised arena
  // and scenery programs, the dynamic shadow map cleared only where casters
  // wrote, the arena's floor before the scenery it hides). Off: the frame
  // drawn as before them, to measure against.
  void set_frame_savings(bool on);

 private:
  // The passes of a frame, in drawing order.
  void run_flames(const rovanta_model::render_view::Game& view);
  void cast_shadows(const FramePlan& plan, const CameraUniforms& camera, geom::Vec2<float> map_center);
  TexelRect caster_reach(const FramePlan& plan, geom::Vec2<float> map_center) const;
  void draw_scenery(rastel::Framebuffer& framebuffer, const CameraUniforms& camera);
  void draw_bodies(rastel::Framebuffer& framebuffer, const FramePlan& plan, const CameraUniforms& camera);
  // Scenery, bodies and the arena's first pass, as the three above draw them.
  void draw_ground_first(rastel::Framebuffer& framebuffer, const FramePlan& plan, const CameraUniforms& camera,
                         double outside_wall_opacity);
  void draw_arena(rastel::Framebuffer& framebuffer, const FramePlan& plan, const CameraUniforms& camera, bool inside,
                  double outside_wall_opacity);
  void draw_effects(rastel::Framebuffer& framebuffer, const FramePlan& plan,
                    const rovanta_model::render_view::Game& view, const CameraUniforms& camera);
  void draw_overlay(rastel::Framebuffer& framebuffer, const FramePlan& plan);

  std::shared_ptr<vistrel::context::Context> context_;  // kept alive while the view is; absent in tests
  const rovanta_abstract_renderer::ui::texts::Texts& texts_;
  rovanta_model::client_view::Rules rules_;
  std::shared_ptr<vistrel::font::Font> font_;
  arena::Arena arena_;
  std::array<robot::Robots, 2> robots_;
  particles::Particles particles_;
  under_circle::UnderCircle under_circle_;
  hits::Hits hits_;
  light_particle::LightParticle glow_;
  skybox::Skybox sky_;
  environment::Environment environment_;
  ShadowMap dynamic_shadow_map_;
  // The dynamic map is cleared only where the last frame's casters could
  // write (all of it while that is unknown); their meshes' boxes bound that.
  RegionClear region_clear_;
  std::optional<TexelRect> dynamic_written_;
  std::array<Box3, 2> robot_box_;  // every part of a team's robot, unplaced
  Box3 ball_box_;
  Box3 pack_box_;
  bool savings_ = true;
  bool opaque_bodies_ = false;
  ShadowMap static_shadow_map_;
  goal_shield::GoalShield goal_shield_;
  ball::Ball ball_;
  nitro_pack::NitroPack nitro_pack_;
  ui::UI score_board_;
  particles::FlameClock flame_clock_;
  std::optional<rovanta_model::render_view::Game> last_view_;
};

}  // namespace rovanta_fancy_renderer
