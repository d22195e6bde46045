/*
 * Supplies the arena a match is played in: the built-in one, or one read from a JSON file and
 * checked before use. load_arena opens the file and refuses anything but a regular file. It then
 * reads it through read_all under a byte cap, decodes it as an Arena record and runs check_arena.
 * An open that fails yields the built-in arena rather than an error. arena_for_new_match turns any
 * failure after a successful open into a fatal stop.
 */
#include "model/arena.hpp"

#include "json/json.hpp"
#include "logging/fatal.hpp"
#include "prelude/file.hpp"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace rovanta_model::client_view {
namespace {

// The whole file as one text, at most `limit` bytes; read errors carry the
// operating system's text.
std::expected<std::string, std::string> read_all(int fd, std::size_t limit) {
  // Reads 4096-byte chunks until end of file. The size test runs before each append, so with the
  // limit 1 << 20 a file of exactly that many bytes is accepted and one more byte is refused.
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      // A read interrupted by a signal is retried instead of being reported.
      if (errno == EINTR) continue;
      return std::unexpected(prelude::os_error_text(errno));
    }
    if (got == 0) return text;
    if (text.size() + static_cast<std::size_t>(got) > limit) {
      return std::unexpected(fmt::format("the file is larger than {} bytes", limit));
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

// Error messages spell numbers through json::to_string rather than fmt's default formatting.
std::string number(double value) { return json::to_string(value); }

}  // namespace

Arena default_arena() {
  return Arena{
      .width = 60.0,
      .height = 20.0,
      .depth = 80.0,
      .bottom_radius = 3.0,
      .top_radius = 7.0,
      .corner_radius = 13.0,
      .goal_top_radius = 3.0,
      .goal_width = 30.0,
      .goal_height = 10.0,
      .goal_depth = 10.0,
      .goal_side_radius = 1.0,
  };
}

// The checks run in a fixed order and return at the first failure, so only one fault is reported
// even when several hold.
std::expected<void, std::string> check_arena(const Arena& a) {
  const std::pair<std::string_view, double> fields[] = {
      {"width", a.width},
      {"height", a.height},
      {"depth", a.depth},
      {"bottom_radius", a.bottom_radius},
      {"top_radius", a.top_radius},
      {"corner_radius", a.corner_radius},
      {"goal_top_radius", a.goal_top_radius},
      {"goal_width", a.goal_width},
      {"goal_height", a.goal_height},
      {"goal_depth", a.goal_depth},
      {"goal_side_radius", a.goal_side_radius},
  };
  for (const auto& [name, value] : fields) {
    // Written as a negated conjunction so that NaN, which fails both comparisons, is refused here;
    // every later test therefore sees only finite values in range.
    if (!(value >= min_arena_length && value <= max_arena_length)) {
      return std::unexpected(fmt::format("`{}` must be between {} and {}, got {}", name, number(min_arena_length),
                                         number(max_arena_length), number(value)));
    }
  }
  // The goal's back corners are rounded with the floor's radius; the distance
  // field has no surface for any other combination.
  if (!(std::abs(a.bottom_radius - a.goal_top_radius) < 1e-5)) {
    return std::unexpected(fmt::format("`bottom_radius` ({}) must equal `goal_top_radius` ({})",
                                       number(a.bottom_radius), number(a.goal_top_radius)));
  }
  // Radii used as differences (corner - bottom, corner - top) must not go
  // negative, or a sphere centre can coincide with the point and give NaN.
  if (a.corner_radius < a.bottom_radius) {
    return std::unexpected(fmt::format("`corner_radius` ({}) must not be less than `bottom_radius` ({})",
                                       number(a.corner_radius), number(a.bottom_radius)));
  }
  if (a.corner_radius < a.top_radius) {
    return std::unexpected(fmt::format("`corner_radius` ({}) must not be less than `top_radius` ({})",
                                       number(a.corner_radius), number(a.top_radius)));
  }
  // Built-in arena: corner 13, doubled 26, within width 60 and depth 80.
  if (a.corner_radius * 2.0 > a.width || a.corner_radius * 2.0 > a.depth) {
    return std::unexpected(fmt::format("`corner_radius` ({}) must be at most half of `width` and of `depth`",
                                       number(a.corner_radius)));
  }
  // Built-in arena: 3 + 7 = 10 against height 20.
  if (a.bottom_radius + a.top_radius > a.height) {
    return std::unexpected(fmt::format("`bottom_radius` plus `top_radius` ({}) must not exceed `height` ({})",
                                       number(a.bottom_radius + a.top_radius), number(a.height)));
  }
  // Built-in arena: 30 + 2 * 1 = 32 against width 60.
  if (a.goal_width + 2.0 * a.goal_side_radius > a.width) {
    return std::unexpected(
        fmt::format("`goal_width` plus twice `goal_side_radius` ({}) must not exceed `width` ({})",
                    number(a.goal_width + 2.0 * a.goal_side_radius), number(a.width)));
  }
  // Built-in arena: 10 + 1 = 11 against height 20.
  if (a.goal_height + a.goal_side_radius > a.height) {
    return std::unexpected(fmt::format("`goal_height` plus `goal_side_radius` ({}) must not exceed `height` ({})",
                                       number(a.goal_height + a.goal_side_radius), number(a.height)));
  }
  if (a.goal_top_radius > a.goal_height || a.goal_top_radius * 2.0 > a.goal_width) {
    return std::unexpected(
        fmt::format("`goal_top_radius` ({}) must fit into the goal mouth (`goal_height` {}, `goal_width` {})",
                    number(a.goal_top_radius), number(a.goal_height), number(a.goal_width)));
  }
  if (a.bottom_radius > a.goal_depth) {
    return std::unexpected(fmt::format("`bottom_radius` ({}) must not exceed `goal_depth` ({})",
                                       number(a.bottom_radius), number(a.goal_depth)));
  }
  return {};
}

std::expected<Arena, std::string> load_arena(const std::string& path) {
  // Non-blocking, so that opening a pipe does not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  // Every open failure falls back to the built-in arena, a missing file and a refused permission
  // alike; errno is not looked at.
  if (fd < 0) return default_arena();
  // Closes the descriptor on each return below, the error returns included.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::unexpected(prelude::os_error_text(errno));
  // A device, pipe or folder could give endless or no text.
  if (!S_ISREG(info.st_mode)) return std::unexpected("not a regular file");
  auto text = read_all(fd, max_arena_file_bytes);
  if (!text) return std::unexpected(text.error());
  // Decoding errors come back as the reader's display text; the range and shape checks only run on
  // a record that decoded.
  auto arena = json::from_string<Arena>(*text);
  if (!arena) return std::unexpected(arena.error().display());
  if (auto checked = check_arena(*arena); !checked) return std::unexpected(checked.error());
  return *arena;
}

Arena arena_for_new_match() {
  auto arena = load_arena("arena.json");
  // Reached only for a file that opened but failed, since a file that cannot be opened already
  // gave the built-in arena.
  if (!arena) logging::fatal("Failed to load arena.json", arena.error());
  return *arena;
}

}  // namespace rovanta_model::client_view
