#pragma once
// Reading a small settings file that a user may have replaced by anything: a
// pipe, a device or a folder of the same name is refused before it is read,
// and opening never waits for a pipe's writer.
#include <cstddef>
#include <expected>
#include <string>

namespace prelude {

struct RegularFileError {
  enum class Stage {
    Open,        // no such file, no permission, ...
    NotRegular,  // a pipe, device or folder
    Read,        // a read error, or more than the limit
  } stage;
  std::string text;
};

// The whole file, at most `limit` bytes.
std::expected<std::string, RegularFileError> read_regular_file(const std::string& path, std::size_t limit);

}  // namespace prelude
