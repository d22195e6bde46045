#pragma once
// Named GLSL snippets and the expansion of "#include <name>" lines. One source
// holds both stages; `process` gives the complete text of one stage.
#include "vistrel/error.hpp"

#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vistrel::shader_lib {

enum class Stage { Vertex, Fragment };

// The built-in snippet every program gets: PI, rotate and the Gaussian G.
extern const std::string_view prelude_source;

class ShaderSources {
 public:
  // Starts with the snippet "prelude".
  ShaderSources();

  // Stores the snippet, replacing one of the same name.
  void add(std::string_view name, std::string_view source);

  // Expands include lines recursively. A missing snippet or an include cycle is
  // an error; a malformed include line (a programming error in a built-in
  // source) stops the program.
  std::expected<std::string, Error> preprocess(std::string_view source) const;

  // "#version 100", the precision lines, the stage define, the prelude and the
  // expanded source, each line ended by a line feed.
  std::expected<std::string, Error> process(Stage stage, std::string_view source) const;

 private:
  std::expected<void, Error> expand(std::string_view source, std::string& out, std::vector<std::string>& open) const;

  std::map<std::string, std::string, std::less<>> snippets_;
};

}  // namespace vistrel::shader_lib
