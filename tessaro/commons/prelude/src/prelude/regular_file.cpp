/*
 * Reads a whole file into a string only if it is a regular file within a byte limit. It opens
 * without waiting, checks with fstat on that same descriptor, then reads in chunks to end of file;
 * each failure names its stage and the text.
 */
#include "prelude/regular_file.hpp"

#include "prelude/file.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace prelude {

std::expected<std::string, RegularFileError> read_regular_file(const std::string& path, std::size_t limit) {
  using Stage = RegularFileError::Stage;
  // O_NONBLOCK keeps a pipe without a writer from blocking the open; the fstat below then refuses
  // it as not regular.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::unexpected(RegularFileError{Stage::Open, os_error_text(errno)});
  // Closes the descriptor on every return below, success or failure.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::unexpected(RegularFileError{Stage::Open, os_error_text(errno)});
  if (S_ISDIR(info.st_mode)) return std::unexpected(RegularFileError{Stage::NotRegular, os_error_text(EISDIR)});
  if (!S_ISREG(info.st_mode)) return std::unexpected(RegularFileError{Stage::NotRegular, "not a regular file"});
  std::string text;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(RegularFileError{Stage::Read, os_error_text(errno)});
    }
    if (got == 0) return text;
    // Checked before appending, so the text never passes the limit: with a limit of 100, a
    // 100-byte file is read but a 101-byte one fails.
    if (text.size() + static_cast<std::size_t>(got) > limit) {
      return std::unexpected(RegularFileError{Stage::Read, "larger than " + std::to_string(limit) + " bytes"});
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace prelude
