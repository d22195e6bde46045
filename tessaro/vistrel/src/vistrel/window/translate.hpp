#pragma once
// Translation of the window shell's (SDL's) events into the engine's events.
// Pure: it reads only the event and the window state handed in, so it is tested
// with hand-made SDL events and no display.
#include "vistrel/window/events.hpp"

#include <SDL_events.h>

#include <cstdint>
#include <optional>

namespace vistrel::window {

// Window state an event is translated against.
struct TranslationState {
  double creation_scale_factor = 1.0;  // physical pixels per logical pixel
  std::uint64_t height = 1;            // current inner height in physical pixels
  geom::Vec2<double> mouse_position{0.0, 0.0};  // stored before the batch
};

struct Translation {
  std::optional<events::Event> event;
  bool close_requested = false;
};

// One wheel line is this many pixels of scrolling.
inline constexpr double wheel_line_pixels = 51.0;

Translation translate_event(const SDL_Event& event, const TranslationState& state);

}  // namespace vistrel::window
