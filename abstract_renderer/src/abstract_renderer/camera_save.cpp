/*
 * Writes the viewer's camera record to its savior file. It keeps non-finite numbers out of the
 * file by falling back to the last record this object wrote. Each failure is logged once until a
 * write succeeds.
 */
#include "abstract_renderer/camera_save.hpp"

#include "logging/log.hpp"
#include "savior/savior.hpp"

#include <cmath>

namespace rovanta_abstract_renderer {

bool has_finite_pose(const CameraSave& record) {
  return std::isfinite(record.position.x) && std::isfinite(record.position.y) && std::isfinite(record.position.z) &&
         std::isfinite(record.rotation) && std::isfinite(record.attack_angle);
}

std::optional<CameraSave> CameraSaveFile::load() const { return savior::load<CameraSave>(name_); }

void CameraSaveFile::save(const CameraSave& record) {
  CameraSave written = record;
  const bool whole_pose = has_finite_pose(record);
  const bool whole_opacity = std::isfinite(record.outside_wall_opacity);
  if (!whole_pose || !whole_opacity) {
    // With nothing written yet there is no fallback, so the record is dropped.
    if (!last_written_) {
      report("Camera not saved: it holds a number that is not finite");
      return;
    }
    if (!whole_pose) {
      written.position = last_written_->position;
      written.rotation = last_written_->rotation;
      written.attack_angle = last_written_->attack_angle;
    }
    if (!whole_opacity) written.outside_wall_opacity = last_written_->outside_wall_opacity;
  }
  const auto done = savior::detail::replace_file(savior::detail::file_name(name_), json::to_pretty_string(written));
  if (!done) {
    report(done.error());
    return;
  }
  last_failure_.reset();
  last_written_ = written;
}

void CameraSaveFile::report(const std::string& failure) {
  // A repeated failure is logged only once. A successful save clears it, so the same failure logs
  // again later.
  if (last_failure_ != failure) logging::error("{}", failure);
  last_failure_ = failure;
}

}  // namespace rovanta_abstract_renderer
