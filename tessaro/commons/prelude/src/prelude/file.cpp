#include "prelude/file.hpp"

#include "prelude/interruption.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace prelude {

std::string os_error_text(int error_number) {
  return std::string(std::strerror(error_number)) + " (os error " + std::to_string(error_number) + ")";
}

File::File(File&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (handle_ != nullptr) std::fclose(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

File::~File() {
  if (handle_ != nullptr) std::fclose(handle_);
}

std::expected<File, std::string> File::create(const std::string& path) {
  std::FILE* handle = std::fopen(path.c_str(), "wb");
  if (handle == nullptr) return std::unexpected(os_error_text(errno));
  return File(handle);
}

std::expected<File, std::string> File::open_read(const std::string& path) {
  std::FILE* handle = std::fopen(path.c_str(), "rb");
  if (handle == nullptr) return std::unexpected(os_error_text(errno));
  return File(handle);
}

std::expected<void, std::string> File::truncate() {
  if (handle_ == nullptr) return std::unexpected(os_error_text(EBADF));
  if (std::fflush(handle_) != 0) return std::unexpected(os_error_text(errno));
  const int fd = ::fileno(handle_);
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::unexpected(os_error_text(errno));
  if (!S_ISREG(info.st_mode)) return {};
  if (::ftruncate(fd, 0) != 0) return std::unexpected(os_error_text(errno));
  std::rewind(handle_);
  return {};
}

std::expected<void, std::string> File::write_all(std::string_view bytes) {
  if (handle_ == nullptr) return std::unexpected(os_error_text(EBADF));
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), handle_) != bytes.size()) {
    return std::unexpected(os_error_text(errno));
  }
  if (std::fflush(handle_) != 0) return std::unexpected(os_error_text(errno));
  return {};
}

std::expected<void, std::string> File::close() {
  if (handle_ == nullptr) return {};
  std::FILE* handle = std::exchange(handle_, nullptr);
  if (std::fclose(handle) != 0) return std::unexpected(os_error_text(errno));
  return {};
}

std::expected<std::string, std::string> written_to_memory(const std::function<void(File)>& write) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* handle = ::open_memstream(&buffer, &size);
  if (handle == nullptr) return std::unexpected(os_error_text(errno));
  write(File::adopt(handle));  // the file is closed when `write` returns, which settles the buffer
  std::string text = buffer == nullptr ? std::string() : std::string(buffer, size);
  std::free(buffer);
  return text;
}

namespace {

// How long a pipe with no reader is waited for before its open is tried
// again; a stop request ends the wait at once.
constexpr int reader_retry_ms = 50;

bool is_pipe(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// One open that does not block (a pipe with no reader fails with ENXIO).
// Created exclusively, so `created` is never claimed for a file that was
// there; a file removed between the two attempts is simply tried again.
int open_without_blocking(const std::string& path, bool& created, int& error) {
  for (int attempt = 0;; ++attempt) {
    created = true;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0 && errno == EEXIST) {
      created = false;
      fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
      if (fd < 0 && errno == ENOENT && attempt < 100) continue;
    }
    error = fd < 0 ? errno : 0;
    return fd;
  }
}

}  // namespace

std::expected<OpenedOutput, std::string> open_output(const std::string& path, const std::function<void()>& waiting) {
  bool created = false;
  int error = 0;
  int fd = open_without_blocking(path, created, error);
  for (bool told = false; fd < 0 && error == ENXIO && is_pipe(path);) {
    if (!told && waiting) waiting();
    told = true;
    if (interruption::requested()) return std::unexpected(os_error_text(EINTR));
    pollfd wake{interruption::wake_fd(), POLLIN, 0};
    ::poll(&wake, 1, reader_retry_ms);
    fd = open_without_blocking(path, created, error);
  }
  if (fd < 0) return std::unexpected(os_error_text(error));
  const auto fail = [&](int cause, bool remove) {
    ::close(fd);
    if (remove) ::unlink(path.c_str());
    return std::unexpected(os_error_text(cause));
  };
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return fail(errno, created);
  if (auto locked = lock_output(fd); !locked) {
    // Even one this call created stays: the run that locked it first writes it.
    ::close(fd);
    return std::unexpected(locked.error());
  }
  std::FILE* handle = ::fdopen(fd, "wb");
  if (handle == nullptr) return fail(errno, created);
  return OpenedOutput{File::adopt(handle), created};
}

std::expected<void, std::string> lock_output(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::unexpected(os_error_text(errno));
  if (!S_ISREG(info.st_mode)) return {};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    return std::unexpected("another run is writing it");
  }
  // A file system without locks (ENOLCK) is written as it always was.
  return {};
}

}  // namespace prelude
