#pragma once
// One named settings record kept as a pretty JSON file ("<name>.json", relative
// names resolved against the working directory). Neither operation fails
// towards its caller: every problem becomes one log line, and the caller goes on
// with its defaults (load) or without a saved file (save).
#include "json/json.hpp"
#include "logging/debug_text.hpp"
#include "logging/log.hpp"

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace savior {

namespace detail {

struct ReadFailure {
  enum class Stage { Open, Read } stage;
  std::string text;
};

// A settings record is a few hundred bytes; a larger file is refused unread.
inline constexpr std::size_t max_file_bytes = 1 << 20;

std::string file_name(std::string_view name);
// Only a regular file is read: opening never waits for a pipe's writer, and a
// pipe, device or folder is a read failure.
std::expected<std::string, ReadFailure> read_file(const std::string& path);
// Writes `content` to a new file next to `path` and renames it over `path`, so
// the previous file survives whole if this process dies halfway. Through a
// symbolic link, the file it leads to is the one replaced. The error is the
// line to log.
std::expected<void, std::string> replace_file(const std::string& path, std::string_view content);

}  // namespace detail

template <typename T>
std::optional<T> load(std::string_view name) {
  const std::string path = detail::file_name(name);
  const auto text = detail::read_file(path);
  if (!text) {
    if (text.error().stage == detail::ReadFailure::Stage::Open) {
      logging::warn("Failed to open {}: {}", logging::debug_quoted(path), text.error().text);
    } else {
      logging::error("Failed to deserialize {}: {}", logging::debug_quoted(path), text.error().text);
    }
    return std::nullopt;
  }
  auto value = json::from_string<T>(*text);
  if (!value) {
    logging::error("Failed to deserialize {}: {}", logging::debug_quoted(path), value.error().display());
    return std::nullopt;
  }
  logging::info("Successfully loaded {}", logging::debug_quoted(path));
  return std::move(*value);
}

template <typename T>
void save(std::string_view name, const T& value) {
  if (auto written = detail::replace_file(detail::file_name(name), json::to_pretty_string(value)); !written) {
    logging::error("{}", written.error());
  }
}

}  // namespace savior
