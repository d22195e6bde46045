#pragma once
// A file of text lines that never ends in half a line: the bytes handed to
// `write` are whole lines, and when the system takes only part of them (a full
// disk, a file-size limit) the file is cut back to its last whole line before
// the error is returned.
#include "prelude/file.hpp"

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace tessaro {

class LineFile {
 public:
  explicit LineFile(prelude::File file);
  LineFile(LineFile&&) noexcept = default;
  LineFile& operator=(LineFile&&) noexcept = default;

  bool is_open() const { return file_.is_open(); }

  // Writes whole lines with as few system calls as the system allows. After a
  // failure every later write fails with the same error text.
  std::optional<std::string> write(std::string_view lines);
  // Closes the file; the error of an earlier write, or of closing.
  std::optional<std::string> close();

 private:
  prelude::File file_;
  int fd_ = -1;
  // Where the last whole line ends; -1 where the file has no offset (a pipe).
  off_t whole_ = -1;
  std::optional<std::string> error_;
};

}  // namespace tessaro
