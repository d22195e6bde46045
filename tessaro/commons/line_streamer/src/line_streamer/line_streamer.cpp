/*
 * Reads a file descriptor opened without blocking. fill reads the file in buffer-sized chunks, and
 * next cuts lines from the buffer, building a line in line_ across fills until its line feed
 * arrives. For a regular file, fill runs check_followed after every read and then remember, which
 * keeps the first and the latest bytes read. check_followed compares a stamp of size and times,
 * and on any change rereads those kept bytes, so a shrink, a rewrite in place or a new file under
 * the name ends in fail. Each next call takes one unit of budget and a blank line gives it back.
 */
#include "line_streamer/line_streamer.hpp"

#include "utf8/utf8.hpp"

#include "logging/debug_text.hpp"
#include "logging/fatal.hpp"
#include "prelude/file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace line_streamer {

// Built through the private default constructor. name_ is set first so that an open failure can
// name the file.
std::expected<LineStreamer, std::string> LineStreamer::open(const std::string& path) {
  LineStreamer streamer;
  streamer.path_ = path;
  streamer.name_ = logging::debug_path(path);
  // Without O_NONBLOCK, opening a pipe would wait for its writer.
  streamer.fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (streamer.fd_ < 0) return std::unexpected(streamer.name_ + ": " + prelude::os_error_text(errno));
  struct stat info {};
  // Only a regular file gets an identity and a stamp. Pipes, devices and a failed fstat leave
  // regular_ false, and fill then skips every check.
  if (::fstat(streamer.fd_, &info) == 0 && S_ISREG(info.st_mode)) {
    streamer.regular_ = true;
    streamer.device_ = info.st_dev;
    streamer.inode_ = info.st_ino;
    streamer.stamp_ = stamp_of(info);
  }
  return streamer;
}

LineStreamer::LineStreamer(const std::string& path) {
  auto opened = open(path);
  if (!opened) logging::fatal("Failed to open file", opened.error());
  *this = std::move(*opened);
}

// Delegates to move assignment. fd_ starts at -1 here, so nothing is closed.
LineStreamer::LineStreamer(LineStreamer&& other) noexcept { *this = std::move(other); }

LineStreamer& LineStreamer::operator=(LineStreamer&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    // Leaving -1 behind keeps the moved-from object's destructor from closing the descriptor now
    // owned here.
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    name_ = std::move(other.name_);
    budget_ = other.budget_;
    // The buffer is copied whole because begin_ and end_ index into it and unconsumed bytes may
    // remain between them.
    buffer_ = other.buffer_;
    begin_ = other.begin_;
    end_ = other.end_;
    line_ = std::move(other.line_);
    line_number_ = other.line_number_;
    offset_ = other.offset_;
    regular_ = other.regular_;
    device_ = other.device_;
    inode_ = other.inode_;
    head_ = std::move(other.head_);
    tail_ = std::move(other.tail_);
    stamp_ = other.stamp_;
  }
  return *this;
}

LineStreamer::~LineStreamer() {
  if (fd_ >= 0) ::close(fd_);
}

void LineStreamer::fail(std::string_view why) const {
  // line_number_ counts lines already handed out, so the failing line is the next one.
  logging::fatal("Failed to read another line",
                 name_ + " line " + std::to_string(line_number_ + 1) + ": " + std::string(why));
}

bool LineStreamer::Stamp::operator==(const Stamp& other) const {
  // A change in size, modification time or status-change time, down to nanoseconds, makes the
  // stamps differ.
  return size == other.size && modified.tv_sec == other.modified.tv_sec &&
         modified.tv_nsec == other.modified.tv_nsec && changed.tv_sec == other.changed.tv_sec &&
         changed.tv_nsec == other.changed.tv_nsec;
}

LineStreamer::Stamp LineStreamer::stamp_of(const struct stat& info) {
  return {info.st_size, info.st_mtim, info.st_ctim};
}

// pread leaves the descriptor's read position alone, so this check does not disturb fill. For
// example, with 10000 bytes read and a full tail, it compares bytes 0..4095 and 5904..9999. A file
// that ends before a kept run does makes the comparison false.
bool LineStreamer::holds_what_was_read(off_t offset) const {
  std::array<char, kept_bytes> found{};
  const auto matches = [&](const std::string& kept, off_t at) {
    std::size_t got = 0;
    while (got < kept.size()) {
      const ssize_t n = ::pread(fd_, found.data() + got, kept.size() - got, at + static_cast<off_t>(got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) fail(prelude::os_error_text(errno));
      if (n == 0) return false;
      got += static_cast<std::size_t>(n);
    }
    return std::equal(kept.begin(), kept.end(), found.begin());
  };
  // check_followed calls this before remember, so head_ and tail_ still describe only bytes from
  // earlier reads, and offset is the position before the latest read.
  return matches(head_, 0) && matches(tail_, offset - static_cast<off_t>(tail_.size()));
}

void LineStreamer::remember(std::size_t just_read) {
  const char* bytes = buffer_.data() + end_ - just_read;
  // head_ grows only until it holds kept_bytes and never changes after that.
  if (head_.size() < kept_bytes) head_.append(bytes, std::min(just_read, kept_bytes - head_.size()));
  if (just_read >= kept_bytes) {
    tail_.assign(bytes + just_read - kept_bytes, kept_bytes);
  } else {
    // For example, a tail of 4000 bytes plus a read of 200 gives 4200, and the first 104 are
    // dropped to keep the latest 4096.
    tail_.append(bytes, just_read);
    if (tail_.size() > kept_bytes) tail_.erase(0, tail_.size() - kept_bytes);
  }
}

void LineStreamer::check_followed(std::size_t just_read) {
  struct stat info {};
  if (::fstat(fd_, &info) == 0) {
    if (info.st_size < offset_) {
      fail("the file shrank from " + std::to_string(offset_) + " to " + std::to_string(info.st_size) +
           " bytes while it was followed (rewritten by another run?)");
    }
    // The bytes just read may already be another file's: compared with what
    // was read before them, before any of them is handed out.
    if (const Stamp now = stamp_of(info); !(now == stamp_)) {
      if (!holds_what_was_read(offset_ - static_cast<off_t>(just_read))) {
        fail("the file was replaced or rewritten while it was followed (what was read of it is no longer there)");
      }
      stamp_ = now;
    }
  }
  // A file removed from under its name is still read to its end; another
  // file under the name is another log.
  if (just_read == 0 && ::stat(path_.c_str(), &info) == 0 && (info.st_dev != device_ || info.st_ino != inode_)) {
    fail("the file was replaced by another one while it was followed");
  }
}

bool LineStreamer::fill() {
  // next calls this only once every buffered byte has been moved into line_, so restarting at the
  // buffer's start loses nothing.
  begin_ = end_ = 0;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n < 0 && errno == EINTR) continue;
    // A pipe whose writer has nothing for now.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    if (n < 0) fail(prelude::os_error_text(errno));
    end_ = static_cast<std::size_t>(n);
    // Counted before check_followed, which relies on offset_ already including the bytes just
    // read.
    offset_ += static_cast<off_t>(n);
    if (regular_) {
      check_followed(end_);
      remember(end_);
    }
    // End of file and an empty pipe both return false, so next then reports no complete line for
    // now.
    return n > 0;
  }
}

bool LineStreamer::blank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

std::optional<std::optional<std::string>> LineStreamer::next() {
  // The budget starts at 0, so until relax is called every call returns present and empty.
  if (budget_ == 0) return std::optional<std::string>();
  --budget_;
  for (;;) {
    const char* first = buffer_.data() + begin_;
    const char* last = buffer_.data() + end_;
    const char* feed = std::find(first, last, '\n');
    const char* stop = feed != last ? feed + 1 : last;
    // Checked before the bytes are kept: a file that never ends a line (a
    // device, a damaged log) costs at most the cap in memory.
    if (line_.size() + static_cast<std::size_t>(stop - first) > max_line_bytes) {
      fail("the line is longer than " + std::to_string(max_line_bytes) + " bytes");
    }
    line_.append(first, stop);
    begin_ += static_cast<std::size_t>(stop - first);
    if (feed != last) {
      // Validity is checked only on the finished line, so a multi-byte character split between two
      // reads is not refused.
      if (!utf8::is_valid(line_)) fail("stream did not contain valid UTF-8");
      ++line_number_;
      std::string line = std::move(line_);
      line_.clear();
      if (blank(line)) ++budget_;
      return std::optional<std::string>(std::move(line));
    }
    // An unfinished line stays in line_, and the next call continues it after fill brings more
    // bytes.
    if (!fill()) return std::nullopt;
  }
}

}  // namespace line_streamer
