#pragma once
// Input events as applications see them: positions in physical pixels with the
// origin at the bottom-left corner and y pointing up, like the framebuffer.
#include "geom/vec2.hpp"

#include <SDL_keycode.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <variant>
#include <vector>

namespace vistrel::window::events {

enum class MouseButton : std::uint8_t { Left, Middle, Right };

// Declared order is the discriminant order; the debug form is the name.
enum class Key : std::uint8_t {
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Escape, Space, Enter, Backspace,
  LShift, RShift, LCtrl, RCtrl, LAlt, RAlt,
  Left, Right, Up, Down, PageUp, PageDown,
  Unknown,
};
inline constexpr std::size_t key_count = static_cast<std::size_t>(Key::Unknown) + 1;

struct TouchPoint {
  geom::Vec2<double> position;
  bool operator==(const TouchPoint&) const = default;
};

struct MouseDown {
  geom::Vec2<double> position;
  MouseButton button;
  bool operator==(const MouseDown&) const = default;
};
struct MouseUp {
  geom::Vec2<double> position;
  MouseButton button;
  bool operator==(const MouseUp&) const = default;
};
struct MouseMove {
  geom::Vec2<double> position;
  bool operator==(const MouseMove&) const = default;
};
struct Wheel {
  double delta;
  bool operator==(const Wheel&) const = default;
};
struct TouchStart {
  std::vector<TouchPoint> touches;
  bool operator==(const TouchStart&) const = default;
};
struct TouchMove {
  std::vector<TouchPoint> touches;
  bool operator==(const TouchMove&) const = default;
};
struct TouchEnd {
  bool operator==(const TouchEnd&) const = default;
};
struct KeyDown {
  Key key;
  bool operator==(const KeyDown&) const = default;
};
struct KeyUp {
  Key key;
  bool operator==(const KeyUp&) const = default;
};

// The touch kinds are part of the type; this window never produces them.
using Event = std::variant<MouseDown, MouseUp, MouseMove, Wheel, TouchStart, TouchMove, TouchEnd, KeyDown, KeyUp>;

using KeySet = std::unordered_set<Key>;

std::string_view key_name(Key key);
std::string_view button_name(MouseButton button);
// "KeyDown { key: A }", "Wheel { delta: -51.0 }", "TouchEnd".
std::string debug_text(const Event& event);
// "{A, LShift}" in the set's own order.
std::string debug_text(const KeySet& keys);

// The window shell's virtual key to the engine's key. Keys the engine has no name
// for become Unknown, with a warning naming the key.
Key from_shell_key(SDL_Keycode code);

}  // namespace vistrel::window::events

template <>
struct fmt::formatter<vistrel::window::events::Event> : fmt::formatter<std::string_view> {
  auto format(const vistrel::window::events::Event& e, fmt::format_context& ctx) const {
    return fmt::formatter<std::string_view>::format(vistrel::window::events::debug_text(e), ctx);
  }
};
template <>
struct fmt::formatter<vistrel::window::events::Key> : fmt::formatter<std::string_view> {
  auto format(vistrel::window::events::Key k, fmt::format_context& ctx) const {
    return fmt::formatter<std::string_view>::format(vistrel::window::events::key_name(k), ctx);
  }
};
