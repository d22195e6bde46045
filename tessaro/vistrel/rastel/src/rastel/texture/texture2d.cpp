/*
 * Creates 2D RGBA8 textures and manages their GL state. Every constructor path goes through
 * create_object, which validates the size, creates and binds the texture, and sets linear
 * filtering and clamp-to-edge. The caller then uploads storage: empty, generated texel by texel,
 * or from an image. Later calls such as set_filter, sub_image and gen_mipmaps bind the texture
 * themselves, so they do not depend on earlier binding state.
 */
#include "rastel/texture/texture2d.hpp"

#include "rastel/detail/assert.hpp"

#include <fmt/format.h>

#include <limits>
#include <utility>

namespace rastel::texture {

namespace {
// The expression clears the lowest set bit: 8 & 7 = 0 gives true, 6 & 5 = 4 gives false, and 0
// also gives true.
bool is_power_of_two(std::uint64_t n) { return (n & (n - 1)) == 0; }

// Every size passed to GL goes through here, so the narrowing cast cannot turn a large value into
// a negative one.
GLsizei gl_size(std::uint64_t n) {
  if (n > static_cast<std::uint64_t>(std::numeric_limits<GLsizei>::max())) {
    rastel::detail::internal_error(fmt::format("texture size {} is too large for GL", n));
  }
  return static_cast<GLsizei>(n);
}
}  // namespace

Texture2d::Texture2d(SharedContext context, geom::Vec2<std::uint64_t> size,
                     tovra::implementation::TextureHandle handle)
    : context_(std::move(context)), size_(size), handle_(handle) {}

Texture2d::Texture2d(Texture2d&& other) noexcept
    : context_(std::move(other.context_)), size_(other.size_), handle_(std::exchange(other.handle_, {})) {}

Texture2d& Texture2d::operator=(Texture2d&& other) noexcept {
  if (this != &other) {
    Texture2d old(std::move(*this));
    context_ = std::move(other.context_);
    size_ = other.size_;
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Texture2d::~Texture2d() {
  if (context_ && handle_.name != 0) context_->raw().delete_texture(handle_);
}

Texture2d Texture2d::create_object(SharedContext context, geom::Vec2<std::uint64_t> size) {
  // Checked before anything is made: `new_with` would otherwise run its
  // generator over a size that GL can never take.
  gl_size(size.x);
  gl_size(size.y);
  const auto& gl = context->raw();
  const auto handle = gl.create_texture();
  if (!handle) rastel::detail::internal_error("the GL driver returned no texture object");
  gl.bind_texture(GL_TEXTURE_2D, *handle);
  // GL's default minification filter uses mipmaps, which these textures lack at first; setting
  // linear here keeps the texture complete.
  gl.tex_parameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  Texture2d texture(std::move(context), size, *handle);
  texture.set_filter(Filter::Linear);
  texture.set_wrap_mode(WrapMode::Clamp);
  return texture;
}

Texture2d Texture2d::new_raw(SharedContext context, geom::Vec2<std::uint64_t> size) {
  Texture2d texture = create_object(std::move(context), size);
  texture.upload(nullptr);
  return texture;
}

Texture2d Texture2d::new_uninitialized(SharedContext context, geom::Vec2<std::uint64_t> size) {
  Texture2d texture = create_object(std::move(context), size);
  texture.upload(nullptr);
  return texture;
}

Texture2d Texture2d::new_with(SharedContext context, geom::Vec2<std::uint64_t> size,
                              const Generator& generator) {
  Texture2d texture = create_object(std::move(context), size);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(size.x * size.y * 4));
  // Bytes are row-major with y in the outer loop, so texel (x, y) starts at (y*size.x + x)*4; for
  // width 2, texel (1, 1) starts at byte 12.
  for (std::uint64_t y = 0; y < size.y; ++y) {
    for (std::uint64_t x = 0; x < size.x; ++x) {
      const auto c = generator({x, y}).convert<std::uint8_t>();
      bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
    }
  }
  texture.upload(bytes.data());
  return texture;
}

Texture2d Texture2d::from_image(SharedContext context, Image image) {
  // The product is formed in 64 bits so it cannot wrap before the comparison; 65536 by 65536
  // pixels at 4 bytes would overflow 32 bits.
  const std::uint64_t expected = std::uint64_t{image.width} * image.height * 4;
  if (image.pixels.size() != expected) {
    rastel::detail::internal_error(fmt::format("image of {}x{} pixels holds {} bytes, expected {}", image.width,
                                       image.height, image.pixels.size(), expected));
  }
  Texture2d texture = create_object(std::move(context), {image.width, image.height});
  texture.upload(image.pixels.data());
  // Releases the pixel memory as soon as it is uploaded, before mipmaps are generated.
  image.pixels = {};
  if (texture.is_pot()) texture.gen_mipmaps();
  return texture;
}

void Texture2d::bind() const { context_->raw().bind_texture(GL_TEXTURE_2D, handle_); }

void Texture2d::upload(const std::uint8_t* pixels) const {
  bind();
  const std::size_t length = static_cast<std::size_t>(size_.x * size_.y * 4);
  std::optional<std::span<const std::uint8_t>> data;
  // A null pointer leaves data empty, so GL allocates storage without filling it; otherwise the
  // span covers width*height*4 bytes, 16 for a 2x2 texture.
  if (pixels != nullptr) data = std::span<const std::uint8_t>(pixels, length);
  context_->raw().tex_image_2d(GL_TEXTURE_2D, 0, GL_RGBA, gl_size(size_.x), gl_size(size_.y), 0, GL_RGBA,
                               GL_UNSIGNED_BYTE, data);
}

bool Texture2d::is_pot() const { return is_power_of_two(size_.x) && is_power_of_two(size_.y); }

void Texture2d::set_wrap_mode(WrapMode mode) const {
  // Clamp passes for any size; Repeat is refused unless both sides are powers of two.
  if (!(is_pot() || mode == WrapMode::Clamp)) {
    rastel::detail::assertion_failed("self.is_pot() || wrap_mode == WrapMode::Clamp");
  }
  bind();
  context_->raw().tex_parameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(mode));
  context_->raw().tex_parameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(mode));
}

void Texture2d::set_filter(Filter filter) const {
  bind();
  context_->raw().tex_parameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(filter));
}

void Texture2d::sub_image(geom::Vec2<std::uint64_t> position, geom::Vec2<std::uint64_t> size,
                          std::span<const std::uint8_t> data) const {
  // A short buffer would make GL read past it; a rectangle outside the texture
  // is a GL error that would leave the cache silently stale.
  if (data.size() != size.x * size.y * 4) {
    rastel::detail::internal_error(fmt::format("sub-image of {}x{} pixels given {} bytes", size.x, size.y,
                                       data.size()));
  }
  // For example, a 3-wide rectangle at position (2, 0) needs a texture at least 5 wide.
  if (position.x + size.x > size_.x || position.y + size.y > size_.y) {
    rastel::detail::internal_error("sub-image rectangle lies outside the texture");
  }
  bind();
  context_->raw().tex_sub_image_2d(GL_TEXTURE_2D, 0, gl_size(position.x), gl_size(position.y),
                                   gl_size(size.x), gl_size(size.y), GL_RGBA, GL_UNSIGNED_BYTE, data);
}

void Texture2d::gen_mipmaps() const {
  if (!is_pot()) rastel::detail::assertion_failed("self.is_pot()");
  bind();
  context_->raw().generate_mipmap(GL_TEXTURE_2D);
  // The filter is switched only after the mipmap levels exist, so it never refers to missing
  // levels.
  context_->raw().tex_parameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
}

}  // namespace rastel::texture
