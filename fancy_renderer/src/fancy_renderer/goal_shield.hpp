#pragma once
// During the pause after a goal: a translucent shield over the mouth of the
// goal that was scored into, in the scoring side's colour, with the banner
// "GOAL!" ("ГОЛ!" in Russian) on a soft white ellipse.
#include "fancy_renderer/gpu.hpp"

#include "abstract_renderer/unit_quad.hpp"

#include "color/color.hpp"
#include "model/client_view.hpp"
#include "model/render_view.hpp"
#include "rastel/framebuffer/framebuffer.hpp"
#include "rastel/program.hpp"
#include "rastel/texture/texture2d.hpp"
#include "rastel/vertex/buffer.hpp"
#include "vistrel/font/font.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rovanta_fancy_renderer::goal_shield {

using Vertex = rovanta_abstract_renderer::unit_quad::Vertex<"a_offset">;

inline constexpr std::uint64_t banner_width = 256;
inline constexpr std::uint64_t banner_height = 128;

// Alpha of the banner's texel (x, y) before the text: 127 at the centre,
// fading to 0 at the ellipse with half-axes 128 and 64.
std::uint8_t banner_alpha(std::uint64_t x, std::uint64_t y);

// Where and in which colour the shield shows, from the view: during a goal
// pause only, at the goal on the ball's side.
struct ShieldPlacement {
  float z;  // the plane of the shield: +depth/2 or -depth/2
  color::Color<float> color;
};
std::optional<ShieldPlacement> shield_placement(const rovanta_model::render_view::Game& view, double arena_depth);

extern const std::string_view shield_shader_source;

class GoalShield {
 public:
  // The banner's `text` is drawn once, with `font`.
  GoalShield(const EngineServices& gpu, const rovanta_model::client_view::Arena& arena, vistrel::font::Font& font,
             std::string_view text);

  void draw(rastel::Framebuffer& framebuffer, const ShieldPlacement& placement, const CameraUniforms& camera) const;

  const rastel::Texture2d& banner() const { return banner_; }

 private:
  rastel::VertexBuffer<Vertex> quad_;
  rastel::Program program_;
  rastel::Texture2d banner_;
  geom::Vec2<float> size_;
};

}  // namespace rovanta_fancy_renderer::goal_shield
