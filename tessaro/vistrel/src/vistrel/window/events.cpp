/*
 * Gives the engine's input events their debug text and maps SDL key codes to engine keys. Key
 * names come from a table indexed by the enum's value. A visitor with one overload per alternative
 * renders the Event variant. from_shell_key converts main-row digits and letters by their offset
 * from SDLK_0 and SDLK_a, looks other keys up in a switch, and falls back to Unknown with a
 * warning.
 */
#include "vistrel/window/events.hpp"

#include "geom/debug_text.hpp"
#include "logging/log.hpp"

#include <SDL_keyboard.h>

#include <array>

namespace vistrel::window::events {
namespace {

// Entries must follow Key's enumerator order exactly, because key_name indexes by the enum's
// value; an extra entry fails to compile, and a missing one leaves an empty name at the end.
constexpr std::array<std::string_view, key_count> key_names = {
    "Num0", "Num1", "Num2", "Num3", "Num4", "Num5", "Num6", "Num7", "Num8", "Num9",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Escape", "Space", "Enter", "Backspace",
    "LShift", "RShift", "LCtrl", "RCtrl", "LAlt", "RAlt",
    "Left", "Right", "Up", "Down", "PageUp", "PageDown",
    "Unknown",
};

std::string position_text(const geom::Vec2<double>& p) { return fmt::format("{}", p); }

std::string touches_text(const std::vector<TouchPoint>& touches) {
  std::string out = "[";
  for (std::size_t i = 0; i < touches.size(); ++i) {
    if (i > 0) out += ", ";
    // An empty list gives "[]"; two points give "[TouchPoint { position: P }, TouchPoint {
    // position: Q }]".
    out += "TouchPoint { position: " + position_text(touches[i].position) + " }";
  }
  return out + "]";
}

// Doubles use geom's debug form rather than fmt's default formatting.
std::string float_text(double value) {
  std::string out;
  geom::detail::append_debug(out, value);
  return out;
}

}  // namespace

// Any enumerator indexes within range, since key_count is Unknown's value plus one.
std::string_view key_name(Key key) { return key_names[static_cast<std::size_t>(key)]; }

std::string_view button_name(MouseButton button) {
  switch (button) {
    case MouseButton::Left: return "Left";
    case MouseButton::Middle: return "Middle";
    case MouseButton::Right: return "Right";
  }
  // Reached only for a value outside the three enumerators, which then prints as "Left".
  return "Left";
}

std::string debug_text(const Event& event) {
  struct Visitor {
    // Doubled braces are literal in fmt format strings, giving for example "MouseDown { position:
    // P, button: Left }".
    std::string operator()(const MouseDown& e) const {
      return fmt::format("MouseDown {{ position: {}, button: {} }}", position_text(e.position), button_name(e.button));
    }
    std::string operator()(const MouseUp& e) const {
      return fmt::format("MouseUp {{ position: {}, button: {} }}", position_text(e.position), button_name(e.button));
    }
    std::string operator()(const MouseMove& e) const {
      return fmt::format("MouseMove {{ position: {} }}", position_text(e.position));
    }
    std::string operator()(const Wheel& e) const { return fmt::format("Wheel {{ delta: {} }}", float_text(e.delta)); }
    std::string operator()(const TouchStart& e) const {
      return fmt::format("TouchStart {{ touches: {} }}", touches_text(e.touches));
    }
    std::string operator()(const TouchMove& e) const {
      return fmt::format("TouchMove {{ touches: {} }}", touches_text(e.touches));
    }
    std::string operator()(const TouchEnd&) const { return "TouchEnd"; }
    std::string operator()(const KeyDown& e) const { return fmt::format("KeyDown {{ key: {} }}", key_name(e.key)); }
    std::string operator()(const KeyUp& e) const { return fmt::format("KeyUp {{ key: {} }}", key_name(e.key)); }
  };
  // std::visit calls the overload for the held alternative, so adding an Event alternative without
  // an overload here fails to compile.
  return std::visit(Visitor{}, event);
}

std::string debug_text(const KeySet& keys) {
  std::string out = "{";
  bool first = true;
  // Names appear in the set's iteration order, not in Key's order; an empty set gives "{}".
  for (const Key key : keys) {
    if (!first) out += ", ";
    first = false;
    out += key_name(key);
  }
  return out + "}";
}

Key from_shell_key(SDL_Keycode code) {
  // Main-row digits and letters only: keypad digits are separate codes and stay Unknown.
  if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
  // This relies on SDLK_0..SDLK_9 and SDLK_a..SDLK_z being contiguous and on Num0..Num9 and A..Z
  // being consecutive in Key; for example, SDLK_c is two past SDLK_a and gives Key::C.
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  switch (code) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_LEFT: return Key::Left;
    case SDLK_UP: return Key::Up;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_DOWN: return Key::Down;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_RETURN: return Key::Enter;
    case SDLK_SPACE: return Key::Space;
    case SDLK_LALT: return Key::LAlt;
    case SDLK_RALT: return Key::RAlt;
    case SDLK_LCTRL: return Key::LCtrl;
    case SDLK_RCTRL: return Key::RCtrl;
    case SDLK_LSHIFT: return Key::LShift;
    case SDLK_RSHIFT: return Key::RShift;
    default: break;
  }
  // The warning uses SDL's name for the key, or its hexadecimal code when SDL has no name; code
  // 300, for example, prints as 0x12c.
  const char* name = SDL_GetKeyName(code);
  logging::warn("Unrecognized key: {}", name != nullptr && name[0] != '\0' ? name : fmt::format("0x{:x}", code));
  return Key::Unknown;
}

}  // namespace vistrel::window::events
