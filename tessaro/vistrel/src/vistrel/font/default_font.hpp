#pragma once
// The default font's file, embedded into the program at build time (DejaVu
// Sans: Latin and Cyrillic letters).
#include <cstdint>
#include <span>

namespace vistrel::font {

std::span<const std::uint8_t> default_font_data();

}  // namespace vistrel::font
