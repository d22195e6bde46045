#pragma once
// The files a run writes (dumps, time-used files, the game log, the results),
// made ready together or not at all: none is created or emptied until every
// one of them can be, so a start that fails leaves the files as they were.
#include "prelude/file.hpp"
#include "rovanta/opt.hpp"
#include "tessaro/results_file.hpp"

#include <array>
#include <expected>
#include <optional>
#include <string>

namespace rovanta {

struct OutputFiles {
  // Player index 0 first.
  std::array<std::optional<prelude::File>, 2> dump_files;
  std::array<std::optional<prelude::File>, 2> tl_files;
  std::optional<prelude::File> log_file;
  std::optional<tessaro::ResultsFile> results_file;
};

// Opens every output the command line names, empty and ready to write, or
// none: on a failure the files this call created are removed again, files
// that were there keep their content, and the message names the file that
// failed (as the replay names its log: "Failed to create log file: \"out/game.log\"
// (/abs/out/game.log): ...").
std::expected<OutputFiles, std::string> open_output_files(const Opt& opt);

}  // namespace rovanta
