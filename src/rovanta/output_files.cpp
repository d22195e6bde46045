#include "rovanta/output_files.hpp"

#include "logging/debug_text.hpp"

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

std::string failure(std::string_view what, const std::string& path, const std::string& cause) {
  return "Failed to create " + std::string(what) + ": " + logging::debug_path(path) + ": " + cause;
}

}  // namespace

std::expected<OutputFiles, std::string> open_output_files(const Opt& opt) {
  OutputFiles files;
  // In the order they have always been made, so the first failure reported is the same.
  const Named named[] = {
      {&opt.player_1_dump, "dump file", &files.dump_files[0]}, {&opt.player_2_dump, "dump file", &files.dump_files[1]},
      {&opt.player_1_tl, "tl file", &files.tl_files[0]},       {&opt.player_2_tl, "tl file", &files.tl_files[1]},
      {&opt.log_file, "log file", &files.log_file},
  };
  std::vector<std::string> created;
  const auto undo = [&](std::string message) {
    files = OutputFiles{};  // closes them all
    for (const std::string& path : created) ::unlink(path.c_str());
    return std::unexpected(std::move(message));
  };
  for (const Named& n : named) {
    if (!n.path->has_value()) continue;
    const std::string& path = **n.path;
    auto opened = prelude::open_output(path);
    if (!opened) return undo(failure(n.what, path, opened.error()));
    if (opened->created) created.push_back(path);
    *n.slot = std::move(opened->file);
  }
  // The results go beside their target and are renamed over it at the end:
  // creating them here only proves that this can be done.
  if (opt.results_file) {
    auto results = tessaro::ResultsFile::create(*opt.results_file);
    if (!results) return undo(failure("results file", *opt.results_file, results.error()));
    files.results_file = std::move(*results);
  }
  for (const Named& n : named) {
    if (!n.slot->has_value()) continue;
    if (auto emptied = (*n.slot)->truncate(); !emptied) return undo(failure(n.what, **n.path, emptied.error()));
  }
  return files;
}

}  // namespace rovanta
