#pragma once
// 2D textures with 8-bit RGBA storage. Move-only: the texture owns its GL
// object and deletes it when destroyed; a moved-from texture is empty.
#include "color/color.hpp"
#include "geom/vec2.hpp"
#include "rastel/context.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace rastel::texture {

enum class WrapMode : GLint {
  Clamp = GL_CLAMP_TO_EDGE,
  Repeat = GL_REPEAT,
};

enum class Filter : GLint {
  Linear = GL_LINEAR,
  Nearest = GL_NEAREST,
};

// A decoded image: 8-bit RGBA pixels, rows in the order the file stores them.
struct Image {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
};

// Sizes beyond GL's 32-bit signed range stop the program at construction.
class Texture2d {
 public:
  using Generator = std::function<color::Color<float>(geom::Vec2<std::uint64_t>)>;

  // A texture with its parameters set (linear filtering, clamp to edge) and
  // storage of the size without data, so a render target can be made over it
  // at once (the shadow maps). A caller may still upload its own storage.
  static Texture2d new_raw(SharedContext context, geom::Vec2<std::uint64_t> size);
  // Storage of the size with undefined contents.
  static Texture2d new_uninitialized(SharedContext context, geom::Vec2<std::uint64_t> size);
  // Texel (x, y) is generator((x, y)); rows from y = 0 upwards; no mipmaps.
  static Texture2d new_with(SharedContext context, geom::Vec2<std::uint64_t> size,
                            const Generator& generator);
  // The image's first stored row becomes texel row 0 (v = 0). A power-of-two
  // image also gets mipmaps and mipmapped linear minification. Stops the program
  // when the pixel buffer does not hold width * height * 4 bytes.
  static Texture2d from_image(SharedContext context, Image image);

  Texture2d(Texture2d&& other) noexcept;
  Texture2d& operator=(Texture2d&& other) noexcept;
  Texture2d(const Texture2d&) = delete;
  Texture2d& operator=(const Texture2d&) = delete;
  ~Texture2d();

  // Both axes. `Repeat` needs a power-of-two texture, else the program stops.
  void set_wrap_mode(WrapMode mode) const;
  void set_filter(Filter filter) const;  // magnification filter
  geom::Vec2<std::uint64_t> get_size() const { return size_; }
  bool is_pot() const;
  // Overwrites the rectangle at `position` of extent `size` with `data`
  // (size.x * size.y RGBA pixels, row after row). A wrong length, or a
  // rectangle outside the texture, stops the program.
  void sub_image(geom::Vec2<std::uint64_t> position, geom::Vec2<std::uint64_t> size,
                 std::span<const std::uint8_t> data) const;
  // Builds the mipmap chain and switches minification to mipmapped linear.
  // Needs a power-of-two texture, else the program stops.
  void gen_mipmaps() const;

  tovra::implementation::TextureHandle handle() const { return handle_; }
  const SharedContext& context() const { return context_; }

 private:
  Texture2d(SharedContext context, geom::Vec2<std::uint64_t> size,
            tovra::implementation::TextureHandle handle);
  static Texture2d create_object(SharedContext context, geom::Vec2<std::uint64_t> size);
  void bind() const;
  void upload(const std::uint8_t* pixels) const;

  SharedContext context_;
  geom::Vec2<std::uint64_t> size_{0, 0};
  tovra::implementation::TextureHandle handle_;
};

}  // namespace rastel::texture

namespace rastel {
using texture::Texture2d;
}
