#pragma once
// The window as the viewer benchmarks need it: a 1280x720 window, no key
// held, and nothing done on cursor or full-screen requests.
#include "abstract_renderer/host.hpp"

namespace viewer_bench {

class BenchHost final : public rovanta_abstract_renderer::Host {
 public:
  bool is_key_pressed(vistrel::window::events::Key) const override { return false; }
  geom::Vec2<std::uint64_t> window_size() const override { return {1280, 720}; }
  void set_cursor_type(vistrel::window::CursorType) override {}
  void toggle_fullscreen() override {}
};

}  // namespace viewer_bench
