/*
 * Reads text assets whole and at once, and turns images decoded in the background into GL textures
 * when the future is unwrapped.
 */
#include "vistrel/asset/file_system_asset_manager.hpp"

#include "vistrel/asset/image_decoding.hpp"

#include "prelude/file.hpp"
#include "utf8/utf8.hpp"

#include <cerrno>
#include <cstdio>

namespace vistrel::asset {

// The file is read in 65536-byte chunks. A short read ends the loop, at end of file or on an
// error, and `ferror` then tells the two apart. For example, a 70000-byte file reads 65536 bytes,
// then 4464, then stops.
std::expected<std::string, Error> read_text_file(const std::string& path) {
  auto file = prelude::File::open_read(path);
  if (!file) return std::unexpected(Error(path, file.error()));
  std::string text;
  char buffer[1 << 16];
  while (true) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, file->handle());
    text.append(buffer, n);
    if (n < sizeof buffer) break;
  }
  if (std::ferror(file->handle())) return std::unexpected(Error(path, prelude::os_error_text(errno)));
  if (!utf8::is_valid(text)) return std::unexpected(Error(path, "stream did not contain valid UTF-8"));
  return text;
}

BoxedFuture<rastel::Texture2d> FileSystemAssetManager::load_asset(Tag<rastel::Texture2d>, std::string_view path) const {
  auto decoding = start_image_decoding(std::string(path));
  // The shared context is copied into the lambda, so texture creation on unwrap does not need this
  // manager to still exist.
  return map_future<rastel::Texture2d>(std::move(decoding), [context = context_](rastel::texture::Image image) {
    return rastel::Texture2d::from_image(context, std::move(image));
  });
}

BoxedFuture<std::string> FileSystemAssetManager::load_asset(Tag<std::string>, std::string_view path) const {
  auto text = read_text_file(std::string(path));
  // A read or UTF-8 failure ends the program here, so the returned future is always already
  // loaded.
  if (!text) fatal_error(text.error());
  return std::make_unique<ReadyAsset<std::string>>(std::move(*text));
}

}  // namespace vistrel::asset
