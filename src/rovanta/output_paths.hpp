#pragma once
// Files named twice on the command line: two outputs in one file would
// interleave, and a log written over the game log to replay would erase it.
#include "rovanta/opt.hpp"

#include <optional>
#include <string>

namespace rovanta {

// The message for the first pair of options that name the same regular file
// (or the same path not yet created), or nothing. Devices and pipes such as
// /dev/null may be shared. Relative paths count from the working directory.
std::optional<std::string> output_path_conflict(const Opt& opt);

}  // namespace rovanta
