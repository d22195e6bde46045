#pragma once
// Image files decoded to 8-bit RGBA, in the background.
#include "vistrel/asset/future.hpp"
#include "vistrel/error.hpp"

#include "rastel/texture/texture2d.hpp"

#include <expected>
#include <string>

namespace vistrel::asset {

// Opens and decodes the file (PNG, JPEG, BMP, TGA, ...), rows in file order.
// The error's message is the path, its cause the decoder's reason.
std::expected<rastel::texture::Image, Error> decode_image(const std::string& path);

// Decodes on a new detached thread. The future reports the decoder's error, and
// an error too if the thread ends without a result.
BoxedFuture<rastel::texture::Image> start_image_decoding(std::string path);

}  // namespace vistrel::asset
