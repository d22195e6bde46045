#include "savior/savior.hpp"

#include "prelude/file.hpp"
#include "prelude/link_target.hpp"
#include "prelude/regular_file.hpp"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace savior::detail {

namespace {

// Removes the temporary file unless it has been renamed into place.
struct TemporaryFile {
  std::string path;
  int fd = -1;
  bool kept = false;

  ~TemporaryFile() {
    if (fd >= 0) ::close(fd);
    if (!kept) ::unlink(path.c_str());
  }
};

std::atomic<unsigned> temporary_counter{0};

// A fresh file next to `path`; the name holds the process id and a counter, and
// O_EXCL guarantees that no other writer shares it.
int create_temporary(const std::string& path, std::string& temporary) {
  for (int attempt = 0;; ++attempt) {
    temporary = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(temporary_counter++);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST || attempt == 16) return fd;
  }
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::string file_name(std::string_view name) { return std::string(name) + ".json"; }

std::expected<std::string, ReadFailure> read_file(const std::string& path) {
  auto text = prelude::read_regular_file(path, max_file_bytes);
  if (!text) {
    const bool opened = text.error().stage != prelude::RegularFileError::Stage::Open;
    return std::unexpected(ReadFailure{opened ? ReadFailure::Stage::Read : ReadFailure::Stage::Open,
                                       std::move(text.error().text)});
  }
  return std::move(*text);
}

std::expected<void, std::string> replace_file(const std::string& path, std::string_view content) {
  const auto failure = [&](std::string_view what) {
    const int error_number = errno;
    return std::unexpected(std::string(what) + " " + logging::debug_quoted(path) + ": " +
                           prelude::os_error_text(error_number));
  };
  // A link stays a link: the file it leads to is the one replaced.
  auto target = prelude::link_target(path);
  if (!target) {
    return std::unexpected("Failed to save " + logging::debug_quoted(path) + ": " + target.error());
  }
  TemporaryFile temporary;
  temporary.fd = create_temporary(*target, temporary.path);
  if (temporary.fd < 0) {
    temporary.kept = true;  // nothing was created
    return failure("Failed to create");
  }
  if (!write_all(temporary.fd, content)) return failure("Failed to save");
  const int fd = std::exchange(temporary.fd, -1);
  if (::close(fd) != 0) return failure("Failed to save");
  if (::rename(temporary.path.c_str(), target->c_str()) != 0) return failure("Failed to save");
  temporary.kept = true;
  return {};
}

}  // namespace savior::detail
