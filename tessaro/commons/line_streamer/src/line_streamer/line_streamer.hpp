#pragma once
// Reads a text file that may still be growing, line by line, handing out at
// most a budget of lines (blank ones not counted) per frame so that a long
// game log is taken in over several frames instead of stalling one. It never waits: the file is opened
// and read without blocking, so a pipe with no writer yet, a writer that
// pauses or a device that never ends a line cannot hold a frame.
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace line_streamer {

class LineStreamer {
 public:
  static constexpr std::size_t buffer_size = 8192;
  static constexpr unsigned lines_per_frame = 32;
  // Longer than any record this system writes: a view of the largest team
  // with the longest names a command line can carry (128 KiB each, written as
  // JSON escapes) stays below 2 MiB.
  static constexpr std::size_t max_line_bytes = std::size_t{16} << 20;

  // Opens the file; a failure is fatal ("Failed to open file: " and what
  // `open` reports).
  explicit LineStreamer(const std::string& path);
  // The failure names the file and the system's reason.
  static std::expected<LineStreamer, std::string> open(const std::string& path);
  static LineStreamer create(const std::string& path) { return LineStreamer(path); }

  LineStreamer(const LineStreamer&) = delete;
  LineStreamer& operator=(const LineStreamer&) = delete;
  LineStreamer(LineStreamer&& other) noexcept;
  LineStreamer& operator=(LineStreamer&& other) noexcept;
  ~LineStreamer();

  // Starts a frame: the budget becomes 32 (what was left is not carried over).
  void relax() { budget_ = lines_per_frame; }

  // A line of white space only (an editor's trailing line feed, say) holds no
  // record. It is handed out like any other but costs no budget, so that a run
  // of them cannot hold back the lines after it; a caller that reads many
  // lines a frame bounds the frame by time as well.
  static bool blank(std::string_view line);

  // Present and empty: the budget of this frame is used up.
  // Present with a line: the next line, with its line feed; a blank one
  // leaves the budget as it was.
  // Absent: no complete line for now (the current end of the file, or a pipe
  // with nothing to read); more may come later. A last line still waiting for
  // its line feed is held back until the line feed arrives, so a file being
  // written never yields half a line.
  // Fatal ("Failed to read another line: " and the file, the line and why): a
  // read error, a line that is not valid UTF-8, a line longer than
  // `max_line_bytes`, and a followed file that shrinks below what was read or
  // is replaced by another file under its name, or is rewritten in place (what
  // was read of it no longer there, whatever its new length).
  std::optional<std::optional<std::string>> next();

  // The file as messages name it: its path in double quotes, and where a
  // relative path leads.
  const std::string& name() const { return name_; }
  // The number of the line last handed out (1 for the first line), or 0.
  std::uint64_t line_number() const { return line_number_; }

 private:
  LineStreamer() = default;
  // Reads more bytes into the buffer; false when there is nothing for now.
  bool fill();
  // After each read of a regular file (`just_read` bytes, already counted in
  // the offset): the file must be at least as long as what was read, must
  // still hold what was read of it, and at its end must still be the file
  // under its name.
  void check_followed(std::size_t just_read);
  // Whether the file still holds the bytes kept of what was read before
  // `offset` (its first bytes and those just before `offset`).
  bool holds_what_was_read(off_t offset) const;
  // Keeps the bytes just read for the next check.
  void remember(std::size_t just_read);
  [[noreturn]] void fail(std::string_view why) const;

  int fd_ = -1;
  std::string path_;
  std::string name_;
  unsigned budget_ = 0;
  std::array<char, buffer_size> buffer_{};
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::string line_;  // the line being assembled, kept across calls until complete
  std::uint64_t line_number_ = 0;
  off_t offset_ = 0;  // bytes read so far
  bool regular_ = false;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  // A rewrite in place keeps the inode and may leave the file longer than
  // what was read, so that it is never seen shrinking. What was read is
  // compared again whenever the file's size or times change: its first bytes
  // (the rules line of a game log) and those just before the read position.
  // A file that is only appended to always matches; checking costs two small
  // reads per change, nothing while the file stays as it is.
  static constexpr std::size_t kept_bytes = 4096;
  std::string head_;  // the first bytes read, up to kept_bytes
  std::string tail_;  // the last bytes read, up to kept_bytes
  struct Stamp {
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const Stamp& other) const;
  };
  static Stamp stamp_of(const struct stat& info);
  Stamp stamp_;  // when what was read was last found in the file
};

}  // namespace line_streamer
