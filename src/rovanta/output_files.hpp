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
  // The results as they were before this run, open only to hold their lock
  // until the new ones are renamed over them: a second run naming them is
  // refused as for any other output.
  std::optional<prelude::File> previous_results;
};

struct OutputFailure {
  // "Failed to create log file: \"out/game.log\" (/abs/out/game.log): ...", or
  // for a stop: "waiting for a reader of the log file \"out/game.log\" (...)".
  std::string message;
  // The stop signal that came while a pipe waited for its reader, or 0.
  int interrupted_by = 0;
};

// Opens every output the command line names, empty and ready to write, or
// none: on a failure the files this call created are removed again, files
// that were there keep their content, and the message names the file that
// failed (as the replay names its log). A regular file that another run
// writes is such a failure; a pipe with no reader yet is waited for, said
// once at level Info, until a reader comes or a stop signal ends the start.
std::expected<OutputFiles, OutputFailure> open_output_files(const Opt& opt);

}  // namespace rovanta
