#include "prelude/file.hpp"

#include <cerrno>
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

}  // namespace prelude
