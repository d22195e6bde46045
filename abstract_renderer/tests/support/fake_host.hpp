#pragma once
// A window stand-in for the viewer's logic: keys held are a set the test
// fills, the size is a field, cursor and full-screen calls counted.
#include "abstract_renderer/host.hpp"

#include <set>

namespace rovanta_abstract_renderer::testing_support {

class FakeHost final : public Host {
 public:
  bool is_key_pressed(vistrel::window::events::Key key) const override { return held.contains(key); }
  geom::Vec2<std::uint64_t> window_size() const override { return size; }
  void set_cursor_type(vistrel::window::CursorType type) override { cursor = type; }
  void toggle_fullscreen() override { ++fullscreen_toggles; }

  std::set<vistrel::window::events::Key> held;
  geom::Vec2<std::uint64_t> size{1280, 720};
  vistrel::window::CursorType cursor = vistrel::window::CursorType::Default;
  int fullscreen_toggles = 0;
};

}  // namespace rovanta_abstract_renderer::testing_support
