#pragma once
// How the viewer places the camera each frame: left where the user flies it,
// behind one robot, or chosen automatically from the play.
#include <cstdint>
#include <variant>

namespace rovanta_abstract_renderer {

namespace camera_mode {
struct Free {
  bool operator==(const Free&) const = default;
};
struct Follow {
  std::uint64_t robot_id = 0;
  bool operator==(const Follow&) const = default;
};
struct Auto {
  bool operator==(const Auto&) const = default;
};
}  // namespace camera_mode

using CameraMode = std::variant<camera_mode::Free, camera_mode::Follow, camera_mode::Auto>;

// The robot followed, or none in the other modes.
inline const camera_mode::Follow* followed(const CameraMode& mode) { return std::get_if<camera_mode::Follow>(&mode); }

}  // namespace rovanta_abstract_renderer
