/*
 * Draws one frame of the schematic view: the arena, the game's body spheres, both players' debug
 * shapes and panel text, the arena again with the other flag, and then the HUD. Debug texts are
 * read through a shape cache. Depending on `batch_shapes_`, shapes are drawn either one call per
 * shape or grouped by `shape_batches` into instanced sphere draws and multi-segment line draws.
 * Both players' panels share one cursor that starts 100 pixels below the top and moves down 16
 * pixels per line, so player 1's lines follow player 0's.
 */
#include "schematic_renderer/schematic_renderer.hpp"

#include "schematic_renderer/bodies.hpp"
#include "schematic_renderer/hud.hpp"

#include "rastel/draw/draw.hpp"

#include <array>
#include <type_traits>
#include <variant>

namespace rovanta_schematic_renderer {
namespace {

// Panel lines: 16 pixels apart, drawn from x = 100.
constexpr float panel_left = 100.0f;
constexpr float panel_line_height = 16.0f;
// A line whose baseline lies this far below the bottom edge shows nothing of
// its background or glyphs; such lines only move the cursor.
constexpr float panel_invisible_below = -2.0f * panel_line_height;

}  // namespace

SchematicRenderer::SchematicRenderer(rovanta_abstract_renderer::EngineServices services,
                                     const rovanta_model::client_view::Arena& arena,
                                     const rovanta_abstract_renderer::ui::texts::Texts& texts)
    : services_(std::move(services)), texts_(texts), arena_(services_, arena), sphere_(services_), line_(services_) {}

std::string SchematicRenderer::name() const { return std::string(texts_.schematic_view); }

void SchematicRenderer::draw(rastel::Framebuffer& framebuffer, const rovanta_abstract_renderer::FrameInput& frame) {
  const auto& [view, custom, camera_mode, names, camera, outside_wall_opacity] = frame;
  const CameraUniforms uniforms = camera.uniforms();
  arena_.draw(framebuffer, uniforms, true, outside_wall_opacity);
  for (const BodySphere& body : body_spheres(view)) {
    sphere_.draw(framebuffer, body.centre, body.radius, body.color, uniforms, true);
  }
  // The cursor starts 100 pixels below the framebuffer's top edge; draw_text moves it down.
  float cursor = static_cast<float>(framebuffer.get_size().y) - 100.0f;
  std::array<const custom_rendering::PlayerShapes*, 2> players{};
  for (const std::uint64_t player : {std::uint64_t{0}, std::uint64_t{1}}) {
    const auto text = custom.find(player);
    // There are exactly two cache lookups per frame. A reference stays valid until the call after
    // next, so player 0's reference still holds after player 1's lookup; any further lookup before
    // draw_shapes would invalidate it.
    if (text != custom.end()) players[player] = &cache_.shapes(player, text->second);
  }
  draw_shapes(framebuffer, players, uniforms, cursor);
  arena_.draw(framebuffer, uniforms, false, outside_wall_opacity);
  // The HUD comes last so it covers everything drawn before it.
  draw_hud(framebuffer, view, camera_mode, names);
}

void SchematicRenderer::draw_shapes(rastel::Framebuffer& framebuffer,
                                    const std::array<const custom_rendering::PlayerShapes*, 2>& players,
                                    const CameraUniforms& camera, float& cursor) {
  using namespace custom_rendering;
  if (!players[0] && !players[1]) return;
  // Without batching, each player's shapes are drawn in record order, player 0 first, which is the
  // same order the batched path keeps.
  if (!batch_shapes_) {
    for (std::uint64_t player = 0; player < 2; ++player) {
      if (players[player]) draw_shapes_one_by_one(framebuffer, player, *players[player], camera, cursor);
    }
    return;
  }
  auto& spheres = sphere_instances_.data_mut();
  auto& ends = line_ends_.data_mut();
  spheres.clear();
  ends.clear();
  // First pass: every sphere instance and segment end of both players is written to the shared
  // buffers in batch order, before any draw takes a slice of them.
  for (std::size_t player = 0; player < 2; ++player) {
    // The batches are cleared even for an absent player so that last frame's batches are not drawn
    // again.
    batches_[player].clear();
    if (!players[player]) continue;
    const std::vector<Shape>& shapes = players[player]->shapes;
    batches_[player] = shape_batches(*players[player], line_.width_range());
    for (const ShapeBatch& batch : batches_[player]) {
      for (const std::size_t index : batch.shapes) {
        if (batch.kind == ShapeBatch::Kind::Spheres) {
          const auto& sphere = std::get<SphereShape>(shapes[index]);
          spheres.push_back({sphere.centre, sphere.radius});
        } else if (batch.kind == ShapeBatch::Kind::Lines) {
          const auto& line = std::get<LineShape>(shapes[index]);
          // Each segment takes two records, one for each end.
          ends.push_back({line.from});
          ends.push_back({line.to});
        }
      }
    }
  }
  // The draws take their records in the order they were laid out.
  std::size_t sphere_at = 0;
  std::size_t end_at = 0;
  for (std::size_t player = 0; player < 2; ++player) {
    for (const ShapeBatch& batch : batches_[player]) {
      const std::size_t count = batch.shapes.size();
      switch (batch.kind) {
        case ShapeBatch::Kind::Spheres:
          sphere_.draw_instances(framebuffer, {sphere_instances_, sphere_at, sphere_at + count}, batch.color, camera);
          sphere_at += count;
          break;
        case ShapeBatch::Kind::Lines:
          line_.draw_segments(framebuffer, {line_ends_, end_at, end_at + 2 * count}, batch.width, batch.color,
                              camera);
          end_at += 2 * count;
          break;
        case ShapeBatch::Kind::Panel:
          // A panel batch holds a single index, that of its PanelText.
          draw_text(framebuffer, player, std::get<PanelText>(players[player]->shapes[batch.shapes.front()]).lines,
                    cursor);
          break;
      }
    }
  }
}

void SchematicRenderer::draw_shapes_one_by_one(rastel::Framebuffer& framebuffer, std::uint64_t player,
                                               const custom_rendering::PlayerShapes& shapes,
                                               const CameraUniforms& camera, float& cursor) {
  using namespace custom_rendering;
  for (const Shape& shape : shapes.shapes) {
    std::visit(
        [&](const auto& s) {
          using S = std::decay_t<decltype(s)>;
          if constexpr (std::is_same_v<S, SphereShape>) {
            sphere_.draw(framebuffer, s.centre, s.radius, s.color, camera, false);
          } else if constexpr (std::is_same_v<S, LineShape>) {
            // line_.draw skips undrawable widths by itself.
            line_.draw(framebuffer, s.from, s.to, s.width, s.color, camera);
          } else {
            draw_text(framebuffer, player, s.lines, cursor);
          }
        },
        shape);
  }
}

void SchematicRenderer::draw_text(rastel::Framebuffer& framebuffer, std::uint64_t player,
                                  const std::vector<std::string>& lines, float& cursor) {
  const color::Color<float> background = custom_rendering::panel_color(player);
  vistrel::font::Font& font = *services_.font;
  for (const std::string& line : lines) {
    const float y = cursor;
    // Every line moves the cursor whether or not it is drawn, so the lines after it keep their
    // places.
    cursor -= panel_line_height;
    // A baseline below -32 shows nothing, so measuring and drawing are skipped.
    if (y < panel_invisible_below) continue;
    const geom::Rect<float> box = font.measure(line, panel_line_height);
    const float w = box.top_right.x - box.bottom_left.x;
    // An empty line measures zero wide and gets no background.
    if (w > 0.0f) {
      // The background spans one line height above the baseline, from x 100 to the measured width.
      const std::array<geom::Vec2<float>, 4> quad = {
          {{panel_left, y}, {panel_left, y + panel_line_height}, {panel_left + w, y + panel_line_height},
           {panel_left + w, y}}};
      services_.draw_2d->draw(framebuffer, std::span<const geom::Vec2<float>>(quad), background,
                              rastel::draw::DrawMode::triangle_fan());
    }
    // The text is black over the player's panel colour: green for player 0, red otherwise.
    font.draw(framebuffer, line, {panel_left, y}, panel_line_height, {0, 0, 0, 1});
  }
}

void SchematicRenderer::draw_hud(rastel::Framebuffer& framebuffer, const rovanta_model::render_view::Game& view,
                                 const rovanta_abstract_renderer::CameraMode& camera_mode,
                                 const rovanta_abstract_renderer::PlayerNames& names) {
  vistrel::font::Font& font = *services_.font;
  const auto size = framebuffer.get_size();
  // The HUD measures ink width as the horizontal extent of the font's box.
  const hud::TextWidth width = [&font](std::string_view text, float text_size) {
    const geom::Rect<float> box = font.measure(text, text_size);
    return box.top_right.x - box.bottom_left.x;
  };
  const auto plan = hud::hud_plan(view, camera_mode, names, texts_,
                                  {static_cast<float>(size.x), static_cast<float>(size.y)}, width);
  // Elements are drawn in plan order, so later ones cover earlier ones, such as the percent text
  // over the nitro bar.
  for (const hud::HudElement& element : plan) {
    if (const auto* text = std::get_if<hud::HudText>(&element)) {
      font.draw_aligned(framebuffer, text->text, text->position, text->align, text->size, text->color);
    } else {
      const auto& quad = std::get<hud::HudQuad>(element);
      services_.draw_2d->draw(framebuffer, std::span<const geom::Vec2<float>>(quad.corners), quad.color,
                              rastel::draw::DrawMode::triangle_fan());
    }
  }
}

}  // namespace rovanta_schematic_renderer
