/*
 * Decodes an image file into 8-bit RGBA pixels, either directly on the caller's thread or on a
 * detached thread that stores the outcome into an asset future's handle. The background path calls
 * the same synchronous decoder, so both report the same errors, labelled with the path.
 */
#include "vistrel/asset/image_decoding.hpp"

#include "logging/fatal.hpp"
#include "prelude/file.hpp"

#include <stb_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>

namespace vistrel::asset {

std::expected<rastel::texture::Image, Error> decode_image(const std::string& path) {
  // Opened here so that a missing or unreadable file gives the system's reason.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return std::unexpected(Error(path, prelude::os_error_text(errno)));
  int width = 0, height = 0, channels = 0;
  // Requesting 4 components makes stb_image expand grey, grey-alpha and RGB sources to RGBA, so
  // every pixel below takes four bytes.
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load_from_file(file.get(), &width, &height, &channels, 4),
                                                   stbi_image_free);
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    return std::unexpected(Error(path, reason != nullptr ? reason : "cannot decode image"));
  }
  rastel::texture::Image image;
  image.width = static_cast<std::uint32_t>(width);
  image.height = static_cast<std::uint32_t>(height);
  // Computed in size_t so that a 40000 × 40000 image (6.4e9 bytes) does not overflow int.
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  image.pixels.assign(pixels.get(), pixels.get() + bytes);
  return image;
}

BoxedFuture<rastel::texture::Image> start_image_decoding(std::string path) {
  auto future = std::make_unique<SimpleAssetFuture<rastel::texture::Image>>();
  auto handle = future->get_handle();
  try {
    // The handle and the path are moved into the detached thread, so the caller gets the future
    // back without waiting for the decode.
    std::thread([handle = std::move(handle), path = std::move(path)]() mutable {
      logging::guard_thread([&] {
        try {
          handle.store(decode_image(path));
        } catch (const std::exception& e) {
          handle.store(std::unexpected(Error(path, e.what())));
        }
      });
    }).detach();
  } catch (const std::system_error& e) {
    logging::fatal("Failed to start image decoding thread", e.what());
  }
  return future;
}

}  // namespace vistrel::asset
