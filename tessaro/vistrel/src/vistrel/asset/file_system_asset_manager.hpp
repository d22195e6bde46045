#pragma once
// The asset manager over files below the working directory: textures decode on
// background threads and become GL textures when unwrapped on the main thread;
// texts are read at once.
#include "vistrel/asset/future.hpp"
#include "vistrel/asset/record.hpp"

#include "rastel/texture/texture2d.hpp"

#include <string>
#include <string_view>

namespace vistrel::asset {

class FileSystemAssetManager {
 public:
  explicit FileSystemAssetManager(rastel::SharedContext context) : context_(std::move(context)) {}

  // A missing or undecodable file is reported by the future, naming the path.
  BoxedFuture<rastel::Texture2d> load_asset(Tag<rastel::Texture2d>, std::string_view path) const;
  // The whole file as UTF-8; a file that cannot be read, or is not UTF-8, stops
  // the program.
  BoxedFuture<std::string> load_asset(Tag<std::string>, std::string_view path) const;

  template <typename T>
  BoxedFuture<T> load(std::string_view path) const {
    return asset::load<T>(*this, path);
  }

 private:
  rastel::SharedContext context_;
};

// Reads the file whole as UTF-8 text; the error names the path.
std::expected<std::string, Error> read_text_file(const std::string& path);

}  // namespace vistrel::asset
