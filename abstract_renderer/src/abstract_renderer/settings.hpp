#pragma once
// The viewer settings the UI's scroll bars change and the camera save keeps.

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

}  // namespace rovanta_abstract_renderer
