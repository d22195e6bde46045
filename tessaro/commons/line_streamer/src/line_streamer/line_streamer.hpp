#pragma once
// Reads a text file that may still be growing, line by line, handing out at
// most a budget of lines per frame so that a long game log is taken in over
// several frames instead of stalling one.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace line_streamer {

class LineStreamer {
 public:
  static constexpr std::size_t buffer_size = 8192;
  static constexpr unsigned lines_per_frame = 32;

  // Opens the file; a failure is fatal ("Failed to open file: ...").
  explicit LineStreamer(const std::string& path);
  static LineStreamer create(const std::string& path) { return LineStreamer(path); }

  LineStreamer(const LineStreamer&) = delete;
  LineStreamer& operator=(const LineStreamer&) = delete;
  LineStreamer(LineStreamer&& other) noexcept;
  LineStreamer& operator=(LineStreamer&& other) noexcept;
  ~LineStreamer();

  // Starts a frame: the budget becomes 32 (what was left is not carried over).
  void relax() { budget_ = lines_per_frame; }

  // Present and empty: the budget of this frame is used up.
  // Present with a line: the next line, with its line feed.
  // Absent: no complete line for now (the current end of the file); more may
  // come later. A last line still waiting for its line feed is held back until
  // the line feed arrives, so a file being written never yields half a line.
  // A read error or a line that is not valid UTF-8 is fatal
  // ("Failed to read another line: ...").
  std::optional<std::optional<std::string>> next();

 private:
  // Reads more bytes into the buffer; false at the current end of the file.
  bool fill();

  int fd_ = -1;
  unsigned budget_ = 0;
  std::array<char, buffer_size> buffer_{};
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::string line_;  // the line being assembled, kept across calls until complete
};

}  // namespace line_streamer
