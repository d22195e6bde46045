#include "rovanta/output_files.hpp"

#include "logging/debug_text.hpp"
#include "logging/log.hpp"
#include "prelude/interruption.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>
#include <utility>
#include <vector>

namespace rovanta {
namespace {

struct Named {
  const std::optional<std::string>* path;
  std::string_view what;
  std::optional<prelude::File>* slot;
};

OutputFailure failure(std::string_view what, const std::string& path, const std::string& cause) {
  return {"Failed to create " + std::string(what) + ": " + logging::debug_path(path) + ": " + cause};
}

// Opens an output untouched; a pipe with no reader yet is waited for.
std::expected<prelude::OpenedOutput, OutputFailure> open_one(std::string_view what, const std::string& path) {
  bool waited = false;
  auto opened = prelude::open_output(path, [&] {
    waited = true;
    logging::info("Waiting for a reader of the {} {}", what, logging::debug_path(path));
  });
  if (opened) return std::move(*opened);
  if (waited && prelude::interruption::requested()) {
    return std::unexpected(OutputFailure{
        "waiting for a reader of the " + std::string(what) + " " + logging::debug_path(path),
        prelude::interruption::signal()});
  }
  return std::unexpected(failure(what, path, opened.error()));
}

// The results there before this run, open only to hold their lock; nothing
// when they cannot be read (the rename at the end still replaces them whole).
std::expected<std::optional<prelude::File>, std::string> hold_previous_results(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  if (auto locked = prelude::lock_output(fd); !locked) {
    ::close(fd);
    return std::unexpected(locked.error());
  }
  std::FILE* handle = ::fdopen(fd, "rb");
  if (handle == nullptr) {
    ::close(fd);
    return std::nullopt;
  }
  return prelude::File::adopt(handle);
}

}  // namespace

std::expected<OutputFiles, OutputFailure> open_output_files(const Opt& opt) {
  OutputFiles files;
  // In the order they have always been made, so the first failure reported is the same.
  const Named named[] = {
      {&opt.player_1_dump, "dump file", &files.dump_files[0]}, {&opt.player_2_dump, "dump file", &files.dump_files[1]},
      {&opt.player_1_tl, "tl file", &files.tl_files[0]},       {&opt.player_2_tl, "tl file", &files.tl_files[1]},
      {&opt.log_file, "log file", &files.log_file},
  };
  std::vector<std::string> created;
  const auto undo = [&](OutputFailure failed) {
    files = OutputFiles{};  // closes them all
    for (const std::string& path : created) ::unlink(path.c_str());
    return std::unexpected(std::move(failed));
  };
  for (const Named& n : named) {
    if (!n.path->has_value()) continue;
    const std::string& path = **n.path;
    auto opened = open_one(n.what, path);
    if (!opened) return undo(std::move(opened.error()));
    if (opened->created) created.push_back(path);
    *n.slot = std::move(opened->file);
  }
  if (opt.results_file) {
    const std::string& path = *opt.results_file;
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (exists && S_ISFIFO(info.st_mode)) {
      // Written in place, as any results that are not a regular file.
      auto opened = open_one("results file", path);
      if (!opened) return undo(std::move(opened.error()));
      files.results_file = tessaro::ResultsFile(std::move(opened->file));
    } else {
      if (exists && S_ISREG(info.st_mode)) {
        auto held = hold_previous_results(path);
        if (!held) return undo(failure("results file", path, held.error()));
        files.previous_results = std::move(*held);
      }
      // The results go beside their target and are renamed over it at the end:
      // creating them here only proves that this can be done.
      auto results = tessaro::ResultsFile::create(path);
      if (!results) return undo(failure("results file", path, results.error()));
      files.results_file = std::move(*results);
    }
  }
  for (const Named& n : named) {
    if (!n.slot->has_value()) continue;
    if (auto emptied = (*n.slot)->truncate(); !emptied) return undo(failure(n.what, **n.path, emptied.error()));
  }
  return files;
}

}  // namespace rovanta
