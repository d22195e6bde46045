#pragma once
// A file of text lines that never ends in half a line: the bytes handed to
// `write` are whole lines, and when the system takes only part of them (a full
// disk, a file-size limit) the file is cut back to its last whole line before
// the error is returned.
//
// A pipe or a socket takes lines only as fast as its reader reads them, and a
// reader may stop for good. So that such a reader never holds the program,
// writes to them wait for room in `poll` alongside the stop request (see
// prelude::interruption): before a request they wait as long as it takes;
// after one, only until its drain time is over, and the lines not taken by
// then are dropped. Writes to a regular file go through whatever happens.
#include "prelude/file.hpp"

#include <sys/types.h>

#include <cstdint>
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

  // Whether the lines stopped because a stop was requested and the reader
  // had not taken them when the drain time was over: they were dropped, which
  // is how the stop ends such an output, not a failure of it. `write` then
  // returns "its reader stopped reading".
  bool abandoned() const { return abandoned_; }
  // The lines handed to `write` that are not in the file whole: those of the
  // write that failed or was abandoned (a part of a line that went into a pipe
  // counts as not written), and every one handed over after it.
  std::uint64_t lost_lines() const { return lost_lines_; }

 private:
  prelude::File file_;
  int fd_ = -1;
  // Where the last whole line ends; -1 where the file has no offset (a pipe).
  off_t whole_ = -1;
  // A pipe or a socket, made non-blocking: writes wait in `poll`.
  bool waits_for_reader_ = false;
  bool abandoned_ = false;
  std::uint64_t lost_lines_ = 0;
  std::optional<std::string> error_;
};

}  // namespace tessaro
