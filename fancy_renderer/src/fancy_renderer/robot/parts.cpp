/*
 * Splits a team's robot OBJ into six part meshes by object name, scaling each part to unit size.
 * Parsing stops at the first missing, empty or unscalable part and returns an error for it.
 */
#include "fancy_renderer/robot/parts.hpp"

#include "logging/debug_text.hpp"

namespace rovanta_fancy_renderer::robot {

std::string object_name(Part part, unsigned team) {
  static constexpr std::array<std::string_view, part_count> names = {"LegL", "LegR", "HandL", "HandR", "Head", "Body"};
  // Any team other than 0 gets no "2". For example, (Head, 0) gives "FA2Head" and (Head, 1) gives
  // "FAHead".
  return std::string("FA") + (team == 0 ? "2" : "") + std::string(names[std::size_t(part)]);
}

std::expected<PartMeshes, vistrel::Error> part_meshes(std::string_view model_text, unsigned team) {
  auto model = vistrel::obj::try_parse(model_text);
  if (!model) return std::unexpected(std::move(model.error()));
  PartMeshes parts;
  for (std::size_t i = 0; i < part_count; ++i) {
    const std::string name = object_name(Part(i), team);
    const auto found = model->find(name);
    if (found == model->end()) {
      return std::unexpected(vistrel::Error("Robot model is incomplete", "no object " + logging::debug_quoted(name)));
    }
    auto& vertices = parts[i];
    // The part's vertices are moved out of the parsed model; the model is discarded after the
    // loop.
    vertices = std::move(found->second);
    if (vertices.empty()) {
      return std::unexpected(vistrel::Error("Robot model is incomplete", "object " + logging::debug_quoted(name) + " has no faces"));
    }
    if (auto unit = vistrel::obj::unitize(vertices); !unit) {
      return std::unexpected(vistrel::Error("Cannot scale robot part " + logging::debug_quoted(name),
                                            unit.error().display()));
    }
    // Texture rows are flipped after unitizing, and unitizing only moves positions.
    for (auto& v : vertices) v.a_vt.y = 1.0f - v.a_vt.y;
  }
  // These shifts come after unitizing, so they are in unit-size coordinates and survive the
  // scaling.
  if (team == 0) {
    for (auto& v : parts[std::size_t(Part::Head)]) v.a_v.y -= 0.6f;
    for (auto& v : parts[std::size_t(Part::Body)]) v.a_v.y -= 0.3f;
  }
  return parts;
}

}  // namespace rovanta_fancy_renderer::robot
