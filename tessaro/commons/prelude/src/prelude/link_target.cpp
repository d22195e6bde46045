#include "prelude/link_target.hpp"

#include "prelude/file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace prelude {
namespace {

// As many links as the system follows in one lookup before it gives up.
constexpr int max_links = 40;

std::expected<std::string, int> read_link(const std::string& path) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0) return std::unexpected(errno);
    if (static_cast<std::size_t>(length) < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(buffer.size() * 2);
  }
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  return path.substr(0, slash + 1);
}

}  // namespace

std::expected<std::string, std::string> link_target(const std::string& path) {
  std::string current = path;
  for (int links = 0;; ++links) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    if (links == max_links) return std::unexpected(os_error_text(ELOOP));
    auto next = read_link(current);
    if (!next) return current;  // for the caller's own use of it to report
    current = next->starts_with('/') ? *next : folder_of(current) + *next;
  }
}

}  // namespace prelude
