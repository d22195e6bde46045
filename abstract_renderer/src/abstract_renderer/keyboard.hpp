#pragma once
// The keyboard player's link: the viewer writes the followed robot's action from
// the held keys, the keyboard player reads the map on the match thread.
#include "abstract_renderer/ar_cell.hpp"
#include "abstract_renderer/camera/camera.hpp"
#include "abstract_renderer/host.hpp"
#include "model/action.hpp"

#include <cstdint>
#include <map>
#include <utility>

namespace rovanta_abstract_renderer {

// Robot id -> action.
using KeyboardActions = ARCell<std::map<std::uint64_t, rovanta_model::Action>>;
// The keyboard player's index and its action map.
using KeyboardSlot = std::pair<std::uint64_t, KeyboardActions>;

// W/A/S/D steer relative to the camera's yaw (with left Shift, along the full
// view direction, and nitro); Space jumps. The second player (index 1) sees
// the arena mirrored in z, so its z is negated.
rovanta_model::Action keyboard_action(const Host& keys, const camera::Camera& camera, std::uint64_t player_index);

}  // namespace rovanta_abstract_renderer
