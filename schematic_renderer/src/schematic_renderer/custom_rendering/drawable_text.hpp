#pragma once
// A debug text cut down to what the schematic view can draw of it. The viewer
// keeps every view's texts for as long as it runs, so a strategy sending
// megabytes each tick must not cost megabytes each tick: what is kept draws
// exactly as the whole text does (the same shapes, panel lines and raw
// fallback), yet holds at most `max_records` records and `max_panel_lines`
// lines of `max_line_bytes`.
#include <cstddef>
#include <string>

namespace rovanta_schematic_renderer::custom_rendering {

// The largest text `drawable_text` returns for a text larger than this.
inline constexpr std::size_t max_drawable_bytes = 8u << 20;

// A text that `player_shapes` reads exactly as `text`, for either player; the
// text itself when it is no longer.
std::string drawable_text(std::string text);

}  // namespace rovanta_schematic_renderer::custom_rendering
