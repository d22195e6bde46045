#include "schematic_renderer/custom_rendering/shape_batches.hpp"

#include "schematic_renderer/sphere/sphere_renderer.hpp"

#include <optional>
#include <variant>

namespace rovanta_schematic_renderer::custom_rendering {
namespace {

using Kind = ShapeBatch::Kind;

// What a shape needs of a draw to join it.
struct Key {
  Kind kind;
  color::Color<float> color;
  float width = 0;
};

bool opaque(const color::Color<float>& color) { return color.a == 1.0f; }

bool same_draw(const ShapeBatch& batch, const Key& key) {
  return batch.kind == key.kind && batch.color == key.color && batch.width == key.width;
}

// Whether a shape of this key may be drawn before the whole batch instead of
// after it.
bool commutes(const ShapeBatch& batch, const Key& key) {
  return key.kind == Kind::Lines && batch.kind == Kind::Lines && opaque(key.color) && batch.color == key.color;
}

std::optional<Key> key_of(const Shape& shape, line::WidthRange range) {
  if (const auto* sphere = std::get_if<SphereShape>(&shape)) {
    if (!sphere::drawable_radius(sphere->radius)) return std::nullopt;
    return Key{Kind::Spheres, sphere->color};
  }
  const auto& line = std::get<LineShape>(shape);
  const std::optional<float> width = line::line_width(line.width, range);
  if (!width) return std::nullopt;
  return Key{Kind::Lines, line.color, *width};
}

}  // namespace

std::vector<ShapeBatch> shape_batches(const PlayerShapes& shapes, line::WidthRange range) {
  std::vector<ShapeBatch> batches;
  // Draws before this index lie before a panel: nothing joins them any more.
  std::size_t open = 0;
  for (std::size_t i = 0; i < shapes.shapes.size(); ++i) {
    const Shape& shape = shapes.shapes[i];
    if (std::holds_alternative<PanelText>(shape)) {
      batches.push_back({Kind::Panel, {}, 0, {i}});
      open = batches.size();
      continue;
    }
    const std::optional<Key> key = key_of(shape, range);
    if (!key) continue;
    // The latest open draw this shape may join: walk back over the draws it
    // commutes with.
    std::optional<std::size_t> join;
    for (std::size_t b = batches.size(); b > open; --b) {
      if (same_draw(batches[b - 1], *key)) {
        join = b - 1;
        break;
      }
      if (!commutes(batches[b - 1], *key)) break;
    }
    if (join) {
      batches[*join].shapes.push_back(i);
    } else {
      batches.push_back({key->kind, key->color, key->width, {i}});
    }
  }
  return batches;
}

}  // namespace rovanta_schematic_renderer::custom_rendering
