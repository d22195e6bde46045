#include "abstract_renderer/camera_save.hpp"

#include "logging/log.hpp"
#include "savior/savior.hpp"

namespace rovanta_abstract_renderer {

std::optional<CameraSave> CameraSaveFile::load() const { return savior::load<CameraSave>(name_); }

void CameraSaveFile::save(const CameraSave& record) {
  const auto written = savior::detail::replace_file(savior::detail::file_name(name_), json::to_pretty_string(record));
  if (written) {
    last_failure_.reset();
    return;
  }
  if (last_failure_ != written.error()) logging::error("{}", written.error());
  last_failure_ = written.error();
}

}  // namespace rovanta_abstract_renderer
