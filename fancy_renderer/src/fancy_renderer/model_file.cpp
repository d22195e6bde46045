/*
 * Turns OBJ text into a model, or ends the program with a message naming the file and its purpose.
 */
#include "fancy_renderer/model_file.hpp"

#include "logging/fatal.hpp"

#include <string>

namespace rovanta_fancy_renderer {

void model_file_fatal(std::string_view what, std::string_view file, const vistrel::Error& error) {
  logging::fatal("Failed to build the " + std::string(what), "\"" + std::string(file) + "\": " + error.display());
}

vistrel::obj::Model parse_model_file(std::string_view text, std::string_view what, std::string_view file) {
  auto model = vistrel::obj::try_parse(text);
  // model_file_fatal is [[noreturn]], so the dereference below only runs on a successful parse.
  if (!model) model_file_fatal(what, file, model.error());
  return std::move(*model);
}

}  // namespace rovanta_fancy_renderer
