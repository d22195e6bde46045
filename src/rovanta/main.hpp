#pragma once
// The program entry: working directory, command line, logger, players and
// files, then the match.
namespace rovanta {

// The development-time variable naming the source tree; its "static" folder
// then becomes the working directory.
inline constexpr const char* source_dir_variable = "ROVANTA_SOURCE_DIR";

int main(int argc, const char* const* argv);

}  // namespace rovanta
