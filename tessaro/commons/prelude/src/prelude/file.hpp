#pragma once
// An open file that owns its handle: results, dump, time-used and log files are
// handed from start-up to the runner and closed exactly once. Errors are values
// carrying the operating system's text.
#include <cstdio>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace prelude {

// "No such file or directory (os error 2)"
std::string os_error_text(int error_number);

class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  ~File();

  // Creates the file, truncating an existing one.
  static std::expected<File, std::string> create(const std::string& path);
  static std::expected<File, std::string> open_read(const std::string& path);
  // Takes over a stream opened elsewhere.
  static File adopt(std::FILE* handle) { return File(handle); }

  bool is_open() const { return handle_ != nullptr; }
  std::FILE* handle() const { return handle_; }

  // Empties a regular file and writes from its start again; a device or a
  // pipe is left as it is, as creating it would.
  std::expected<void, std::string> truncate();

  // Writes all bytes and flushes them to the operating system.
  std::expected<void, std::string> write_all(std::string_view bytes);
  // Closes now, reporting a failure to flush; a closed file stays closed.
  std::expected<void, std::string> close();

 private:
  explicit File(std::FILE* handle) : handle_(handle) {}
  std::FILE* handle_ = nullptr;
};

// What `write` writes into the file it is given: a file in memory, closed
// when `write` returns.
std::expected<std::string, std::string> written_to_memory(const std::function<void(File)>& write);

// An output opened for writing with its content untouched, and whether the
// opening created it: a run opens all its outputs first and empties them only
// once every one has opened, so a start that fails changes no file.
//
// A regular file is locked for as long as it stays open, so that a second
// run naming it is refused ("another run is writing it") instead of both
// writing into it; devices and pipes (/dev/null) are shared and not locked.
//
// The opening itself never blocks: a pipe that no process reads yet is waited
// for, `waiting` being called once when the wait begins, until a reader comes
// or a stop is requested (prelude::interruption), which fails it with the
// text of EINTR. The file is then written as blocking as any other.
struct OpenedOutput {
  File file;
  bool created = false;
};
std::expected<OpenedOutput, std::string> open_output(const std::string& path,
                                                     const std::function<void()>& waiting = {});

// Takes the lock of a regular file that a run writes, on a descriptor open on
// it (for reading will do); a descriptor of anything else is left alone.
std::expected<void, std::string> lock_output(int fd);

}  // namespace prelude
