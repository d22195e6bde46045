#pragma once
// The 3D view's four TrueType faces, embedded at build time (Latin and
// Cyrillic): names and the view's default font, the timer, labels, scores.
#include <cstdint>
#include <span>

namespace rovanta_fancy_renderer::fonts {

std::span<const std::uint8_t> names();
std::span<const std::uint8_t> timer();
std::span<const std::uint8_t> labels();
std::span<const std::uint8_t> scores();

}  // namespace rovanta_fancy_renderer::fonts
