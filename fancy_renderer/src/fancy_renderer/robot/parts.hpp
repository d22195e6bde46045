#pragma once
// The six parts of a team's robot model, read from its OBJ text and each scaled
// to unit size on its own, ready for upload.
#include "vistrel/error.hpp"
#include "vistrel/obj.hpp"

#include <array>
#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace rovanta_fancy_renderer::robot {

// In the order the model's objects are taken.
enum class Part : std::size_t { LeftLeg, RightLeg, LeftHand, RightHand, Head, Body };
inline constexpr std::size_t part_count = 6;

// "FA", "2" for team 0 and nothing for team 1, then the part's name ("LegL", ...).
std::string object_name(Part part, unsigned team);

using PartMeshes = std::array<std::vector<vistrel::obj::Vertex>, part_count>;

// Each part centred in x and y and scaled so its larger x/y extent spans
// -1..1, texture rows flipped; team 0's head sits 0.6 and its body 0.3 lower.
// An error for malformed text, a missing object or a part without extent.
std::expected<PartMeshes, vistrel::Error> part_meshes(std::string_view model_text, unsigned team);

}  // namespace rovanta_fancy_renderer::robot
