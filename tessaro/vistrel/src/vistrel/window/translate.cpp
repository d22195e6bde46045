#include "vistrel/window/translate.hpp"

namespace vistrel::window {
namespace {

std::optional<events::MouseButton> button_of(std::uint8_t sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT: return events::MouseButton::Left;
    case SDL_BUTTON_MIDDLE: return events::MouseButton::Middle;
    case SDL_BUTTON_RIGHT: return events::MouseButton::Right;
    default: return std::nullopt;
  }
}

}  // namespace

Translation translate_event(const SDL_Event& event, const TranslationState& state) {
  Translation out;
  const double f = state.creation_scale_factor;
  switch (event.type) {
    case SDL_QUIT:
      out.close_requested = true;
      break;
    case SDL_WINDOWEVENT:
      // The GL drawable follows the window's size by itself; a resize needs no event.
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) out.close_requested = true;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Repeats of a held key are kept: every pressed report is another KeyDown.
      if (event.key.keysym.sym == SDLK_UNKNOWN) break;
      const events::Key key = events::from_shell_key(event.key.keysym.sym);
      if (event.type == SDL_KEYDOWN) {
        out.event = events::KeyDown{key};
      } else {
        out.event = events::KeyUp{key};
      }
      break;
    }
    case SDL_MOUSEMOTION: {
      // Touches are dropped, and so are the mouse events SDL makes from them.
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      const double x = event.motion.x * f;
      const double y = static_cast<double>(state.height) - 1.0 - event.motion.y * f;
      out.event = events::MouseMove{{x, y}};
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      // SDL reports wheel motion in lines (fractional for smooth devices), in
      // the direction the user's system scrolls: a "flipped" (natural) wheel
      // is not turned back.
      out.event = events::Wheel{static_cast<double>(event.wheel.preciseY) * wheel_line_pixels};
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      const auto button = button_of(event.button.button);
      if (!button) break;
      // A press or release is placed where it happened, not at the last
      // delivered move: a move and a click in the same batch must not send the
      // click to where the pointer was before.
      const geom::Vec2<double> position{event.button.x * f,
                                        static_cast<double>(state.height) - 1.0 - event.button.y * f};
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        out.event = events::MouseDown{position, *button};
      } else {
        out.event = events::MouseUp{position, *button};
      }
      break;
    }
    default:
      break;
  }
  return out;
}

}  // namespace vistrel::window
