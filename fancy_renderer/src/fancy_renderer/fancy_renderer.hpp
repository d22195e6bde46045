#pragma once
// The textured 3D view of a match: arena, sky and scenery, robots, ball and
// nitro packs with their shadows, flames, bursts, glows and rings, the goal
// shield and the score board, drawn in a fixed order every frame.
#include "fancy_renderer/arena/arena.hpp"
#include "fancy_renderer/assets.hpp"
#include "fancy_renderer/ball.hpp"
#include "fancy_renderer/environment/environment.hpp"
#include "fancy_renderer/flames.hpp"
#include "fancy_renderer/goal_shield.hpp"
#include "fancy_renderer/gpu.hpp"
#include "fancy_renderer/hits/hits.hpp"
#include "fancy_renderer/light_particle.hpp"
#include "fancy_renderer/nitro_pack.hpp"
#include "fancy_renderer/particles.hpp"
#include "fancy_renderer/robot/robots.hpp"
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

namespace vistrel::context {
class Context;
}

namespace rovanta_fancy_renderer {

// "полноценная" for the locale "ru", otherwise "fancy".
std::string renderer_name(std::string_view locale);

// The nitro packs' turn about +y: half a radian per second of game time, the
// same for every pack (0 when the view has no ticks per second).
float pack_angle(const rovanta_model::render_view::Game& view);

class FancyRenderer final : public rovanta_abstract_renderer::Renderer {
 public:
  // Registers the shader include, loads the view's font and builds every
  // drawer from the consumed assets; reads "textures.json" from the working
  // folder. Any failure ends the program.
  static std::unique_ptr<FancyRenderer> create(const std::shared_ptr<vistrel::context::Context>& context,
                                               const rovanta_model::client_view::Rules& rules, Assets assets);
  // The same over any GL context: the include must already be registered in
  // `gpu.shaders`; the texts take `locale`.
  static std::unique_ptr<FancyRenderer> create_with(const Gpu& gpu, const rovanta_model::client_view::Rules& rules,
                                                    Assets assets, const arena::ArenaTexturesProperties& scales,
                                                    std::function<std::string()> locale);

  void update(double delta_time) override;
  void draw(rastel::Framebuffer& framebuffer, const rovanta_model::render_view::Game& view,
            const tessaro::CustomTexts& custom, const rovanta_abstract_renderer::CameraMode& camera_mode,
            const rovanta_abstract_renderer::PlayerNames& names,
            const rovanta_abstract_renderer::camera::Camera& camera, double outside_wall_opacity) override;
  std::string name() const override;
  std::shared_ptr<vistrel::font::Font> default_font() const override { return font_; }

  const arena::Arena& arena() const { return *arena_; }
  bool has_static_shadow_map() const { return static_shadow_map_.has_value(); }
  const particles::Particles& particles() const { return *particles_; }

 private:
  FancyRenderer() = default;

  std::shared_ptr<vistrel::context::Context> context_;
  rastel::SharedContext gl_;
  std::function<std::string()> locale_;
  rovanta_model::client_view::Rules rules_;
  std::shared_ptr<vistrel::font::Font> font_;
  std::optional<arena::Arena> arena_;
  std::optional<skybox::Skybox> sky_;
  std::vector<robot::Robots> robots_;
  std::optional<particles::Particles> particles_;
  std::optional<hits::Hits> hits_;
  particles::FlameClock flame_clock_;
  std::optional<environment::Environment> environment_;
  std::optional<ShadowMap> dynamic_shadow_map_;
  std::optional<ShadowMap> static_shadow_map_;
  std::optional<under_circle::UnderCircle> under_circle_;
  std::optional<goal_shield::GoalShield> goal_shield_;
  std::optional<light_particle::LightParticle> glow_;
  std::optional<ball::Ball> ball_;
  std::optional<nitro_pack::NitroPack> nitro_pack_;
  std::optional<rovanta_model::render_view::Game> last_view_;
  std::optional<ui::UI> score_board_;
};

}  // namespace rovanta_fancy_renderer
