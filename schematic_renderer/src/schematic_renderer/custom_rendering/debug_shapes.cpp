#include "schematic_renderer/custom_rendering/debug_shapes.hpp"

#include "schematic_renderer/custom_rendering/custom.hpp"

namespace rovanta_schematic_renderer::custom_rendering {
namespace {

// The end of the first `limit` bytes, moved back so as not to split a
// character: continuation bytes (10xxxxxx) never start the cut-off part.
std::size_t cut_at_character(std::string_view line, std::size_t limit) {
  if (line.size() <= limit) return line.size();
  std::size_t end = limit;
  for (int back = 0; back < 3 && end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80; ++back) --end;
  return end;
}

// Panel lines counted over the whole text: raw or from any number of records.
struct LineBudget {
  std::size_t used = 0;
};

PanelText panel(std::string_view text, LineBudget& budget) {
  PanelText panel;
  if (budget.used < max_panel_lines) append_panel_lines(text, panel.lines, max_panel_lines - budget.used);
  budget.used += panel.lines.size();
  return panel;
}

}  // namespace

void append_panel_lines(std::string_view text, std::vector<std::string>& lines, std::size_t max_lines) {
  std::size_t added = 0;
  while (!text.empty() && added < max_lines) {
    const std::size_t feed = text.find('\n');
    std::string_view line = text.substr(0, feed);
    text = feed == std::string_view::npos ? std::string_view{} : text.substr(feed + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line.substr(0, cut_at_character(line, max_line_bytes)));
    ++added;
  }
}

color::Color<float> panel_color(std::uint64_t player) {
  return player == 0 ? color::Color<float>{0, 1, 0, 0.5f} : color::Color<float>{1, 0, 0, 0.5f};
}

PlayerShapes player_shapes(std::uint64_t player, std::string_view text) {
  PlayerShapes result;
  LineBudget budget;
  auto list = read_customs(text, max_records);
  if (!list) {
    result.shapes.emplace_back(panel(text, budget));
    return result;
  }
  result.read = true;
  // The second player sees the arena mirrored in z; negating z puts its
  // shapes back into the world.
  const float m = player == 0 ? 1.0f : -1.0f;
  for (Custom& record : list->records) {
    if (const auto* s = std::get_if<Sphere>(&record)) {
      result.shapes.emplace_back(SphereShape{{s->x, s->y, m * s->z}, s->radius, {s->r, s->g, s->b, s->a}});
    } else if (const auto* l = std::get_if<Line>(&record)) {
      result.shapes.emplace_back(
          LineShape{{l->x1, l->y1, m * l->z1}, {l->x2, l->y2, m * l->z2}, l->width, {l->r, l->g, l->b, l->a}});
    } else {
      result.shapes.emplace_back(panel(std::get<Text>(record).text, budget));
    }
  }
  return result;
}

}  // namespace rovanta_schematic_renderer::custom_rendering
