#pragma once
// A texture's lowest alpha, read back once when it is loaded: the cheaper
// ways of drawing it hold only for some textures. Mipmap levels average their
// texels and filtering mixes them, so no sample has an alpha below it: with
// none of 0 no fragment is discarded for being transparent, and with 255
// a blended draw replaces what lies behind as an unblended one would.
#include "rastel/texture/texture2d.hpp"

#include <cstdint>

namespace rovanta_fancy_renderer {

std::uint8_t lowest_alpha(const rastel::SharedContext& gl, const rastel::Texture2d& texture);

}  // namespace rovanta_fancy_renderer
