#include "abstract_renderer/camera_save.hpp"

#include "logging/debug_text.hpp"
#include "logging/log.hpp"
#include "prelude/file.hpp"
#include "savior/savior.hpp"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

namespace rovanta_abstract_renderer {

namespace {

std::atomic<unsigned> temporary_counter{0};

std::string failure(std::string_view what, const std::string& path, int error_number) {
  return fmt::format("Failed to {} {}: {}", what, logging::debug_quoted(path), prelude::os_error_text(error_number));
}

}  // namespace

std::expected<void, std::string> replace_file(const std::string& path, std::string_view content) {
  const std::string temporary =
      path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(temporary_counter++);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return std::unexpected(failure("create", path, errno));
  std::string_view rest = content;
  while (!rest.empty()) {
    const ssize_t written = ::write(fd, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) {
      const int error_number = errno;
      ::close(fd);
      ::unlink(temporary.c_str());
      return std::unexpected(failure("save", path, error_number));
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  if (::close(fd) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error_number = errno;
    ::unlink(temporary.c_str());
    return std::unexpected(failure("save", path, error_number));
  }
  return {};
}

std::optional<CameraSave> CameraSaveFile::load() const { return savior::load<CameraSave>(name_); }

void CameraSaveFile::save(const CameraSave& record) {
  const auto written = replace_file(savior::detail::file_name(name_), json::to_pretty_string(record));
  if (written) {
    last_failure_.reset();
    return;
  }
  if (last_failure_ != written.error()) logging::error("{}", written.error());
  last_failure_ = written.error();
}

}  // namespace rovanta_abstract_renderer
