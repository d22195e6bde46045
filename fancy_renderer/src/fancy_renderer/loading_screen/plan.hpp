#pragma once
// The loading screen's layout as plain data: one scale for all three images
// that makes the background cover the window, and the progress bar's two
// pixel rectangles.
#include "geom/vec2.hpp"

namespace rovanta_fancy_renderer::loading_screen {

// "u_size": clip units per image pixel. The background keeps its aspect ratio
// and fills the window, the overflowing direction cut off evenly.
geom::Vec2<float> cover_scale(geom::Vec2<float> window, geom::Vec2<float> background);

// A pixel rectangle given by its centre and half-size ("u_pos", "u_size").
struct BarRect {
  geom::Vec2<float> center;
  geom::Vec2<float> half_size;
};
struct ProgressBar {
  BarRect track;  // white, as wide as the text, ending 32 pixels from the right
  BarRect fill;   // black, from the track's left end, `progress` of its width
};
ProgressBar progress_bar(geom::Vec2<float> window, float text_width, float progress);

}  // namespace rovanta_fancy_renderer::loading_screen
