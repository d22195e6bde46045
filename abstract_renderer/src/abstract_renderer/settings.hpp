#pragma once
// The viewer settings the UI's scroll bars change and the camera save keeps.
#include <memory>

namespace rovanta_abstract_renderer {

struct Settings {
  // Playback speed; 1.0 is real time.
  double view_speed = 1.0;
  // Alpha factor of the arena walls seen from outside.
  double outside_wall_opacity = 0.5;

  // The speed scroll bar's position: 0 to 1 stands for a speed of 0 to 4.
  double get_view_speed() const { return view_speed * 0.25; }
  void update_view_speed(double position) { view_speed = position * 4; }
};

// Cells shared between the viewer and its UI on the window thread.
using SharedFlag = std::shared_ptr<bool>;
using SharedIndex = std::shared_ptr<std::size_t>;
using SharedSettings = std::shared_ptr<Settings>;

}  // namespace rovanta_abstract_renderer
