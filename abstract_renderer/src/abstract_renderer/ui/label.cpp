/*
 * Draws text anchored at align of the row's width, with the row's height as its size.
 */
#include "abstract_renderer/ui/label.hpp"

namespace rovanta_abstract_renderer::ui {

void draw_text(Painter& painter, std::string_view text, const Rect& p, float align, Color color) {
  // Example: with align 1 and x from 100 to 300, the anchor is at 300.
  const float x = p.bottom_left.x + (p.top_right.x - p.bottom_left.x) * align;
  painter.text(text, {x, p.bottom_left.y}, align, p.top_right.y - p.bottom_left.y, color);
}

void Label::draw(Painter& painter) { draw_text(painter, text_, position_, align_, label_grey); }

}  // namespace rovanta_abstract_renderer::ui
