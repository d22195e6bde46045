#include "tessaro/results_file.hpp"

#include "prelude/link_target.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

namespace tessaro {
namespace {

// A name beside the target that no other file has: hidden, with the process
// id, and short, so that it fits wherever the target's own name does.
std::expected<std::pair<std::string, int>, std::string> make_beside(const std::string& target) {
  const std::filesystem::path path(target);
  const std::string base = (path.parent_path() / ".rovanta-results.").string() + std::to_string(::getpid());
  for (int attempt = 0;; ++attempt) {
    std::string name = attempt == 0 ? base : base + "-" + std::to_string(attempt);
    // 0666 so that the renamed file has the permissions a created one would.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return std::pair{std::move(name), fd};
    if (errno != EEXIST || attempt >= 100) return std::unexpected(prelude::os_error_text(errno));
  }
}

}  // namespace

ResultsFile::ResultsFile(prelude::File file) : direct_(std::move(file)) {}

ResultsFile::ResultsFile(ResultsFile&& other) noexcept
    : direct_(std::move(other.direct_)),
      name_(std::move(other.name_)),
      target_(std::move(other.target_)),
      pending_(std::exchange(other.pending_, std::string())) {
  other.direct_.reset();
}

ResultsFile& ResultsFile::operator=(ResultsFile&& other) noexcept {
  if (this != &other) {
    remove_pending();
    direct_ = std::move(other.direct_);
    other.direct_.reset();
    name_ = std::move(other.name_);
    target_ = std::move(other.target_);
    pending_ = std::exchange(other.pending_, std::string());
  }
  return *this;
}

ResultsFile::~ResultsFile() { remove_pending(); }

void ResultsFile::remove_pending() {
  if (!pending_.empty()) ::unlink(pending_.c_str());
  pending_.clear();
}

std::expected<ResultsFile, std::string> ResultsFile::create(const std::string& path) {
  // The system gives no file for an empty name, where a name beside it would be one.
  if (path.empty()) return std::unexpected(prelude::os_error_text(ENOENT));
  auto target = prelude::link_target(path);
  if (!target) return std::unexpected(target.error());
  struct stat info {};
  const bool exists = ::lstat(target->c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) {
    auto file = prelude::File::create(path);
    if (!file) return std::unexpected(file.error());
    ResultsFile results(std::move(*file));
    results.name_ = path;
    return results;
  }
  // The probe proves now that the file can be made; the one written at the
  // end is made then, so a run that is cut off leaves nothing beside it.
  auto probe = make_beside(*target);
  if (!probe) return std::unexpected(probe.error());
  ::close(probe->second);
  ::unlink(probe->first.c_str());
  ResultsFile results;
  results.name_ = path;
  results.target_ = std::move(*target);
  return results;
}

std::expected<prelude::File, std::string> ResultsFile::open() {
  if (direct_) {
    prelude::File file = std::move(*direct_);
    direct_.reset();
    return file;
  }
  if (target_.empty()) return std::unexpected(prelude::os_error_text(EBADF));
  auto made = make_beside(target_);
  if (!made) return std::unexpected(made.error());
  pending_ = made->first;
  std::FILE* handle = ::fdopen(made->second, "wb");
  if (handle == nullptr) {
    const int error = errno;
    ::close(made->second);
    return std::unexpected(prelude::os_error_text(error));
  }
  return prelude::File::adopt(handle);
}

std::optional<std::string> ResultsFile::commit() {
  if (pending_.empty()) return std::nullopt;
  if (::rename(pending_.c_str(), target_.c_str()) != 0) {
    const int error = errno;
    remove_pending();
    return prelude::os_error_text(error);
  }
  pending_.clear();
  return std::nullopt;
}

std::optional<std::string> ResultsFile::write(std::string_view text) {
  auto file = open();
  if (!file) {
    remove_pending();
    return file.error();
  }
  auto written = file->write_all(text);
  if (written) written = file->close();
  if (!written) {
    remove_pending();
    return written.error();
  }
  return commit();
}

}  // namespace tessaro
