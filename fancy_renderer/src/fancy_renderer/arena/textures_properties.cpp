/*
 * Reads the texture scale record from JSON text or a file and rejects any scale that is not finite
 * and positive. A file that cannot be opened yields the built-in defaults.
 */
#include "fancy_renderer/arena/textures_properties.hpp"

#include "json/json.hpp"
#include "json/number_text.hpp"

#include "prelude/regular_file.hpp"

#include <cmath>
#include <tuple>

namespace rovanta_fancy_renderer::arena {

namespace {

std::string check_scale(std::string_view name, const geom::Vec2<float>& scale) {
  // Checks x before y and reports only the first bad axis. The negated comparison also rejects
  // NaN.
  for (auto [axis, value] : {std::pair{"x", scale.x}, std::pair{"y", scale.y}}) {
    if (!std::isfinite(value) || !(value > 0.0f)) {
      return std::string(name) + "." + axis + " must be a finite number above 0, not " +
             json::plain_decimal(static_cast<double>(value));
    }
  }
  return {};
}

}  // namespace

std::expected<ArenaTexturesProperties, std::string> read_textures_properties(std::string_view text) {
  auto properties = json::from_string<ArenaTexturesProperties>(text);
  if (!properties) return std::unexpected(properties.error().display());
  std::string problem;
  // Walks the record's fields in declaration order. Once `problem` is set, the remaining checks
  // are skipped, so only the first bad field is named.
  std::apply(
      [&](const auto&... field) {
        ((problem.empty() ? void(problem = check_scale(field.name, (*properties).*(field.member))) : void()), ...);
      },
      json_record(json::Tag<ArenaTexturesProperties>{}).fields);
  if (!problem.empty()) return std::unexpected(problem);
  return *properties;
}

std::expected<ArenaTexturesProperties, std::string> load_textures_properties(const std::string& path) {
  auto text = prelude::read_regular_file(path, max_textures_file_bytes);
  // Only a failure at the open stage falls back to the defaults. Any other read failure is
  // reported with the path.
  if (!text && text.error().stage == prelude::RegularFileError::Stage::Open) return ArenaTexturesProperties::defaults();
  if (!text) return std::unexpected("\"" + path + "\": " + text.error().text);
  auto properties = read_textures_properties(*text);
  // Parse and range errors are prefixed with the quoted path.
  if (!properties) return std::unexpected("\"" + path + "\": " + properties.error());
  return properties;
}

}  // namespace rovanta_fancy_renderer::arena
