/*
 * Tests translate_event, which maps one SDL event and a TranslationState to an optional engine
 * Event plus a close flag, together with from_shell_key and debug_text. The expected positions are
 * in physical pixels counted from the bottom: x is multiplied by the scale and y becomes height -
 * 1 - y × scale. The helpers build zeroed SDL_Event values holding just the fields each case
 * needs.
 */
#include "vistrel/window/translate.hpp"

#include "test_logger.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vistrel::window;
using namespace vistrel::window::events;

// The state field follows the type: pressed for key down, released for anything else.
SDL_Event key_event(Uint32 type, SDL_Keycode code) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = code;
  return e;
}

SDL_Event motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Sets both the truncated integer y and preciseY; the expected Wheel values are preciseY × 51 (-1
// gives -51, 0.5 gives 25.5), with the sign kept when the direction is flipped.
SDL_Event wheel(float y, bool flipped = false) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = static_cast<Sint32>(y);
  e.wheel.preciseY = y;
  e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  return e;
}

SDL_Event button(Uint32 type, Uint8 which, int x = 0, int y = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// SDL also reports touches as mouse events of this pseudo mouse.
SDL_Event from_touch(SDL_Event e) {
  if (e.type == SDL_MOUSEMOTION) e.motion.which = SDL_TOUCH_MOUSEID;
  if (e.type == SDL_MOUSEWHEEL) e.wheel.which = SDL_TOUCH_MOUSEID;
  if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) e.button.which = SDL_TOUCH_MOUSEID;
  return e;
}

// Every window event carries a 640 by 480 size, yet resize still gives no engine event in the
// cases below.
SDL_Event window_event(Uint8 kind) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = kind;
  e.window.data1 = 640;
  e.window.data2 = 480;
  return e;
}

TEST(EventTranslation, ShellEventsBecomeEngineEventsInPhysicalPixelsFromTheBottomLeft) {
  struct Case {
    std::string name;
    SDL_Event event;
    TranslationState state;
    std::optional<Event> expected;
    bool close = false;
  };
  // Scale 1, height 600, stored pointer position (7, 8).
  const TranslationState plain{1.0, 600, {7.0, 8.0}};
  // Worked y values: at scale 1.5 and height 900, y = 100 gives 900 - 1 - 150 = 749; at scale 2
  // and height 800, y = 10 gives 800 - 1 - 20 = 779. Close and quit set only the close flag, and
  // anything from the touch pseudo mouse is dropped.
  const std::vector<Case> cases = {
      {"cursor at the top-left corner", motion(0, 0), plain, MouseMove{{0.0, 599.0}}},
      {"cursor at the bottom row", motion(10, 599), plain, MouseMove{{10.0, 0.0}}},
      {"cursor at scale 1.5", motion(100, 100), {1.5, 900, {}}, MouseMove{{150.0, 749.0}}},
      {"wheel notch down", wheel(-1.0f), plain, Wheel{-51.0}},
      {"smooth wheel", wheel(0.5f), plain, Wheel{25.5}},
      {"natural (flipped) wheel keeps the system's direction", wheel(1.0f, true), plain, Wheel{51.0}},
      // A click is placed where it happened, not at the stored pointer position (7, 8).
      {"left press at its own position", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40), plain,
       MouseDown{{30.0, 559.0}, MouseButton::Left}},
      {"middle release", button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 0, 599), plain,
       MouseUp{{0.0, 0.0}, MouseButton::Middle}},
      {"right press at scale 2", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10), {2.0, 800, {7.0, 8.0}},
       MouseDown{{20.0, 779.0}, MouseButton::Right}},
      {"fifth button", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X2), plain, std::nullopt},
      {"letter pressed", key_event(SDL_KEYDOWN, SDLK_a), plain, KeyDown{Key::A}},
      {"letter released", key_event(SDL_KEYUP, SDLK_z), plain, KeyUp{Key::Z}},
      {"key without a code", key_event(SDL_KEYDOWN, SDLK_UNKNOWN), plain, std::nullopt},
      {"close requested", window_event(SDL_WINDOWEVENT_CLOSE), plain, std::nullopt, true},
      {"quit", [] { SDL_Event e{}; e.type = SDL_QUIT; return e; }(), plain, std::nullopt, true},
      {"resize", window_event(SDL_WINDOWEVENT_RESIZED), plain, std::nullopt},
      {"focus change", window_event(SDL_WINDOWEVENT_FOCUS_GAINED), plain, std::nullopt},
      {"text input", [] { SDL_Event e{}; e.type = SDL_TEXTINPUT; return e; }(), plain, std::nullopt},
      {"touch", [] { SDL_Event e{}; e.type = SDL_FINGERDOWN; return e; }(), plain, std::nullopt},
      {"cursor moved by a touch", from_touch(motion(5, 5)), plain, std::nullopt},
      {"press made from a touch", from_touch(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT)), plain, std::nullopt},
      {"wheel made from a touch", from_touch(wheel(1.0f)), plain, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case checks both outputs, so a close request must not also produce an event.
    const Translation t = translate_event(c.event, c.state);
    EXPECT_EQ(t.event, c.expected);
    EXPECT_EQ(t.close_requested, c.close);
  }
}

TEST(KeyTranslation, KeysAreMappedByMeaningAndOthersAreUnknownWithAWarning) {
  vistrel::testing_support::ensure_logger();
  struct Case {
    SDL_Keycode code;
    Key key;
  };
  const std::vector<Case> cases = {
      {SDLK_0, Key::Num0},       {SDLK_1, Key::Num1},         {SDLK_9, Key::Num9},
      {SDLK_a, Key::A},          {SDLK_m, Key::M},            {SDLK_z, Key::Z},
      {SDLK_ESCAPE, Key::Escape}, {SDLK_PAGEDOWN, Key::PageDown}, {SDLK_PAGEUP, Key::PageUp},
      {SDLK_LEFT, Key::Left},    {SDLK_UP, Key::Up},          {SDLK_RIGHT, Key::Right},
      {SDLK_DOWN, Key::Down},    {SDLK_BACKSPACE, Key::Backspace}, {SDLK_RETURN, Key::Enter},
      {SDLK_SPACE, Key::Space},  {SDLK_LALT, Key::LAlt},      {SDLK_RALT, Key::RAlt},
      {SDLK_LCTRL, Key::LCtrl},  {SDLK_RCTRL, Key::RCtrl},    {SDLK_LSHIFT, Key::LShift},
      {SDLK_RSHIFT, Key::RShift},
  };
  testing::internal::CaptureStdout();
  // key_name of the expected key labels a failure.
  for (const auto& c : cases) EXPECT_EQ(from_shell_key(c.code), c.key) << key_name(c.key);
  // Known keys must log nothing.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  testing::internal::CaptureStdout();
  // Unmapped keys become Key::Unknown and each logs one WARN line naming the key.
  EXPECT_EQ(from_shell_key(SDLK_F1), Key::Unknown);
  EXPECT_EQ(from_shell_key(SDLK_KP_5), Key::Unknown);
  EXPECT_EQ(from_shell_key(SDLK_TAB), Key::Unknown);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "WARN - Unrecognized key: F1\nWARN - Unrecognized key: Keypad 5\nWARN - Unrecognized key: Tab\n");
}

TEST(EventDebugText, ShowsVariantNameAndFields) {
  struct Case {
    Event event;
    std::string text;
  };
  // The format is the variant name and its fields in braces, floats with at least one decimal
  // place, nested values in the same form, and a variant without fields as its name alone.
  const std::vector<Case> cases = {
      {KeyDown{Key::A}, "KeyDown { key: A }"},
      {KeyUp{Key::PageDown}, "KeyUp { key: PageDown }"},
      {Wheel{-51.0}, "Wheel { delta: -51.0 }"},
      {MouseMove{{10.0, 0.5}}, "MouseMove { position: Vec2 { x: 10.0, y: 0.5 } }"},
      {MouseDown{{1.0, 2.0}, MouseButton::Right}, "MouseDown { position: Vec2 { x: 1.0, y: 2.0 }, button: Right }"},
      {MouseUp{{1.0, 2.0}, MouseButton::Left}, "MouseUp { position: Vec2 { x: 1.0, y: 2.0 }, button: Left }"},
      {TouchEnd{}, "TouchEnd"},
      {TouchStart{{TouchPoint{{3.0, 4.0}}}}, "TouchStart { touches: [TouchPoint { position: Vec2 { x: 3.0, y: 4.0 } }] }"},
  };
  for (const auto& c : cases) EXPECT_EQ(debug_text(c.event), c.text);
  // A KeySet prints as its keys in braces, or "{}" when empty.
  EXPECT_EQ(debug_text(KeySet{Key::LShift}), "{LShift}");
  EXPECT_EQ(debug_text(KeySet{}), "{}");
}

}  // namespace
