/*
 * Finds a texture's lowest alpha by reading it back through a temporary framebuffer and scanning
 * every fourth byte.
 */
#include "fancy_renderer/texture_alpha.hpp"

#include "rastel/framebuffer/framebuffer.hpp"

#include <algorithm>

namespace rovanta_fancy_renderer {

std::uint8_t lowest_alpha(const rastel::SharedContext& gl, const rastel::Texture2d& texture) {
  const rastel::Framebuffer over(gl, &texture, nullptr);
  const auto data = over.read_color();
  std::uint8_t lowest = 255;
  // Starts at byte 3 and steps by 4, one RGBA texel per step; an empty read leaves the result at
  // 255.
  for (std::size_t i = 3; i < data.bytes.size(); i += 4) lowest = std::min(lowest, data.bytes[i]);
  return lowest;
}

}  // namespace rovanta_fancy_renderer
