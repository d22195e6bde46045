#pragma once
// Draw targets: the window's framebuffer, or a render target over a colour
// texture with an optional depth renderbuffer. A framebuffer borrows its
// attachments; they must outlive it (`destruct` ends it early and hands the
// borrows back).
#include "color/color.hpp"
#include "geom/vec2.hpp"
#include "rastel/context.hpp"
#include "rastel/framebuffer/fbo.hpp"
#include "rastel/framebuffer/renderbuffer.hpp"
#include "rastel/texture/texture2d.hpp"

#include <cstdint>
#include <utility>
#include <vector>

namespace rastel::framebuffer {

namespace read {
// RGBA bytes of a framebuffer, rows from the bottom upwards (GL read order).
struct ColorData {
  std::size_t width = 0;
  std::size_t height = 0;
  std::vector<std::uint8_t> bytes;

  // Row 0 is the bottom row. Coordinates outside the data stop the program.
  color::Color<float> get_pixel(std::size_t x, std::size_t y) const;
};
}  // namespace read

using read::ColorData;

using Attachments = std::pair<const texture::Texture2d*, const Renderbuffer*>;

class FramebufferRead {
 public:
  // A render target. Binds a new GL framebuffer, attaches the colour texture
  // (level 0) and the depth renderbuffer, checks completeness; the size is the
  // colour texture's. The colour texture is required: without it the program
  // stops.
  FramebufferRead(SharedContext context, const texture::Texture2d* color,
                  const Renderbuffer* depth);
  static FramebufferRead new_color(SharedContext context, const texture::Texture2d& color);

  FramebufferRead(FramebufferRead&&) noexcept = default;
  FramebufferRead& operator=(FramebufferRead&&) noexcept = default;

  geom::Vec2<std::uint64_t> get_size() const { return size_; }
  const texture::Texture2d* color_attachment() const { return color_; }
  const Renderbuffer* depth_attachment() const { return depth_; }
  const fbo::FBO& fbo() const { return fbo_; }

  // Releases the GL framebuffer and gives back the attachments, colour first.
  Attachments destruct() &&;

  // The current colour contents.
  ColorData read_color() const;

 protected:
  // The window's framebuffer at the context's current size.
  explicit FramebufferRead(SharedContext context);

 private:
  fbo::FBO fbo_;
  const texture::Texture2d* color_ = nullptr;
  const Renderbuffer* depth_ = nullptr;
  geom::Vec2<std::uint64_t> size_{0, 0};
};

// The writable framebuffer that draw and clear take; every read operation is
// available on it too.
class Framebuffer : public FramebufferRead {
 public:
  Framebuffer(SharedContext context, const texture::Texture2d* color, const Renderbuffer* depth)
      : FramebufferRead(std::move(context), color, depth) {}
  // A render target with a colour texture only.
  static Framebuffer new_color(SharedContext context, const texture::Texture2d& color) {
    return Framebuffer(std::move(context), &color, nullptr);
  }
  // The window's framebuffer, sized as the context says. Cheap: made per frame.
  static Framebuffer window(SharedContext context) { return Framebuffer(std::move(context)); }

 private:
  explicit Framebuffer(SharedContext context) : FramebufferRead(std::move(context)) {}
};

}  // namespace rastel::framebuffer

namespace rastel {
using framebuffer::Framebuffer;
using framebuffer::FramebufferRead;
}  // namespace rastel
