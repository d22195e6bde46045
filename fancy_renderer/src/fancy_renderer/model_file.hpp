#pragma once
// The 3D view's model files are part of the installation: one that does not
// read stops the program, naming the file (below the assets folder) and what
// was being built from it.
#include "vistrel/error.hpp"
#include "vistrel/obj.hpp"

#include <string_view>

namespace rovanta_fancy_renderer {

// "Failed to build the <what>: "<file>": <error>", status 101.
[[noreturn]] void model_file_fatal(std::string_view what, std::string_view file, const vistrel::Error& error);

vistrel::obj::Model parse_model_file(std::string_view text, std::string_view what, std::string_view file);

}  // namespace rovanta_fancy_renderer
