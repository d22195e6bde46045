#pragma once
// The camera and view settings the viewer keeps between runs in "save.json" in
// the working directory: read once when the viewer is built, rewritten about
// once a second.
#include "abstract_renderer/camera/camera_mode.hpp"
#include "abstract_renderer/camera/camera_mode_json.hpp"
#include "geom/vec3.hpp"
#include "json/json.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace rovanta_abstract_renderer {

struct CameraSave {
  CameraMode mode;
  geom::Vec3<float> position{};
  float rotation = 0;
  float attack_angle = 0;
  // Index of the current renderer (0 = fancy, 1 = schematic).
  std::uint64_t renderer = 0;
  double outside_wall_opacity = 0;

  bool operator==(const CameraSave&) const = default;
};

constexpr auto json_record(json::Tag<CameraSave>) {
  using S = CameraSave;
  return json::record<S>("CameraSave", json::field("mode", &S::mode), json::field("position", &S::position),
                         json::field("rotation", &S::rotation), json::field("attack_angle", &S::attack_angle),
                         json::field("renderer", &S::renderer),
                         json::field("outside_wall_opacity", &S::outside_wall_opacity));
}

// Whether the camera's numbers are all finite. A number read beyond single
// precision becomes an infinity, and an infinity or NaN has no JSON text: it
// is written as null, which no reader takes back.
bool has_finite_pose(const CameraSave& record);

// The save file under a settings name ("save" gives "save.json").
class CameraSaveFile {
 public:
  explicit CameraSaveFile(std::string name = "save") : name_(std::move(name)) {}

  // The record, or nothing (the cause is logged: a missing file as a warning,
  // a malformed one as an error).
  std::optional<CameraSave> load() const;

  // Writes a temporary file beside the save and renames it over the save, so a
  // crash never leaves half a file. A failure is logged when it first happens;
  // the same failure again is not, until a save has succeeded in between.
  // A camera whose numbers are not all finite is saved with the pose (or the
  // opacity) this file last wrote, so the file always reads back; with none
  // written yet, nothing is written.
  void save(const CameraSave& record);

 private:
  void report(const std::string& failure);

  std::string name_;
  std::optional<std::string> last_failure_;
  std::optional<CameraSave> last_written_;
};

}  // namespace rovanta_abstract_renderer
