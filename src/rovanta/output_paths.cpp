/*
 * Finds the first pair of command-line files that would clash. Each named option becomes a Target,
 * and every pair is compared in the order the options are added, so the earlier option of a pair
 * is always at index i. The replay log is added first, so it can only be the earlier option of a
 * pair, and only its pairs get the message about erasing input.
 */
#include "rovanta/output_paths.hpp"

#include "logging/debug_text.hpp"

#include <fmt/format.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

namespace rovanta {
namespace {

// One option that names a file; input is true only for the replay log.
struct Named {
  const char* option;
  std::string path;
  bool input;
};

// Which file a path names: an existing file by its device and inode (so links
// and other spellings of it match), a new one by its absolute, normalised path.
struct Target {
  // True for an existing file that is not regular, such as a device or a pipe; such a target never
  // matches another.
  bool shareable = false;
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string path;

  bool same(const Target& other) const {
    if (shareable || other.shareable) return false;
    if (exists != other.exists) return false;
    return exists ? device == other.device && inode == other.inode : path == other.path;
  }
};

// stat follows links, so a link and its target share device and inode. A path that does not exist
// yet is made absolute and weakly canonical, and the plain absolute path is used when an error is
// reported; lexically_normal then drops "." and ".." parts.
Target target_of(const std::string& path) {
  Target target;
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    target.exists = true;
    target.shareable = !S_ISREG(info.st_mode);
    target.device = info.st_dev;
    target.inode = info.st_ino;
    return target;
  }
  std::error_code error;
  const auto absolute = std::filesystem::absolute(path, error);
  auto canonical = std::filesystem::weakly_canonical(absolute, error);
  target.path = (error ? absolute : canonical).lexically_normal().string();
  return target;
}

}  // namespace

std::optional<std::string> output_path_conflict(const Opt& opt) {
  std::vector<Named> named;
  const auto add = [&](const char* option, const std::optional<std::string>& path, bool input = false) {
    if (path) named.push_back(Named{option, *path, input});
  };
  add("--replay", opt.replay, true);
  add("--log-file", opt.log_file);
  add("--results-file", opt.results_file);
  add("--p1-dump", opt.player_1_dump);
  add("--p2-dump", opt.player_2_dump);
  add("--p1-tl", opt.player_1_tl);
  add("--p2-tl", opt.player_2_tl);

  std::vector<Target> targets;
  for (const Named& n : named) targets.push_back(target_of(n.path));
  for (std::size_t j = 0; j < named.size(); ++j) {
    for (std::size_t i = 0; i < j; ++i) {
      if (!targets[i].same(targets[j])) continue;
      if (named[i].input) {
        return fmt::format("{} and {} name the same file {}: creating {} would erase the game log to replay",
                           named[i].option, named[j].option, logging::debug_quoted(named[j].path), named[j].option);
      }
      return fmt::format("{} and {} name the same file {}: each output needs a file of its own", named[i].option,
                         named[j].option, logging::debug_quoted(named[j].path));
    }
  }
  return std::nullopt;
}

}  // namespace rovanta
