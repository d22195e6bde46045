#pragma once
// The schematic view: the match as a diagram. A striped arena whose walls turn
// translucent from outside, the ball, available nitro packs and robots as lit
// spheres with black outlines, the strategies' debug spheres, lines and text
// panels, and a small heads-up display.
#include "schematic_renderer/arena/arena.hpp"
#include "schematic_renderer/custom_rendering/shape_batches.hpp"
#include "schematic_renderer/custom_rendering/shape_cache.hpp"
#include "schematic_renderer/line/line_renderer.hpp"
#include "schematic_renderer/sphere/sphere_renderer.hpp"

#include "abstract_renderer/engine_services.hpp"
#include "abstract_renderer/renderer.hpp"
#include "abstract_renderer/ui/texts.hpp"
#include "model/client_view.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rovanta_schematic_renderer {

class SchematicRenderer final : public rovanta_abstract_renderer::Renderer {
 public:
  // Builds the arena from the rules' arena, the sphere and the line drawer;
  // a program that does not compile stops the program. Draws its texts with
  // the services' font and fills its panels and bars with their 2D drawing.
  SchematicRenderer(rovanta_abstract_renderer::EngineServices services, const rovanta_model::client_view::Arena& arena,
                    const rovanta_abstract_renderer::ui::texts::Texts& texts);

  void draw(rastel::Framebuffer& framebuffer, const rovanta_abstract_renderer::FrameInput& frame) override;
  std::string name() const override;
  std::shared_ptr<vistrel::font::Font> default_font() const override { return services_.font; }

  // One player's panel lines from the text cursor down, moving it 16 pixels
  // per line.
  void draw_text(rastel::Framebuffer& framebuffer, std::uint64_t player, const std::vector<std::string>& lines,
                 float& cursor);

  const custom_rendering::ShapeCache& shape_cache() const { return cache_; }

  // Off: every debug sphere and line is drawn on its own, one or two draws
  // each, as before the shapes were gathered into few draws. The pixels are
  // the same; the frame benchmark measures both ways side by side.
  void set_shape_batching(bool on) { batch_shapes_ = on; }

 private:
  // Both players' shapes and panels, player 0 first; a player without a
  // debug text is null.
  void draw_shapes(rastel::Framebuffer& framebuffer,
                   const std::array<const custom_rendering::PlayerShapes*, 2>& players, const CameraUniforms& camera,
                   float& cursor);
  void draw_shapes_one_by_one(rastel::Framebuffer& framebuffer, std::uint64_t player,
                              const custom_rendering::PlayerShapes& shapes, const CameraUniforms& camera,
                              float& cursor);
  void draw_hud(rastel::Framebuffer& framebuffer, const rovanta_model::render_view::Game& view,
                const rovanta_abstract_renderer::CameraMode& camera_mode,
                const rovanta_abstract_renderer::PlayerNames& names);

  rovanta_abstract_renderer::EngineServices services_;
  const rovanta_abstract_renderer::ui::texts::Texts& texts_;
  arena::Arena arena_;
  sphere::SphereRenderer sphere_;
  line::LineRenderer line_;
  custom_rendering::ShapeCache cache_;
  // The frame's debug spheres and line ends, filled for both players before
  // the first of their draws, so each is uploaded once a frame.
  rastel::VertexBuffer<sphere::SphereInstance> sphere_instances_ =
      rastel::VertexBuffer<sphere::SphereInstance>::new_dynamic(services_.gl, {});
  rastel::VertexBuffer<line::Vertex> line_ends_ = rastel::VertexBuffer<line::Vertex>::new_dynamic(services_.gl, {});
  std::array<std::vector<custom_rendering::ShapeBatch>, 2> batches_;
  bool batch_shapes_ = true;
};

}  // namespace rovanta_schematic_renderer
