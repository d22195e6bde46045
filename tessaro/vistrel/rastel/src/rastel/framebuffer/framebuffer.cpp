/*
 * Builds framebuffers over borrowed attachments and reads their colour back as RGBA bytes. A
 * render target creates its FBO, binds it, attaches the texture and renderbuffer, then checks
 * completeness. The window variant skips all of that and takes the context's size. Reading binds
 * first and sizes the byte buffer from the stored size.
 */
#include "rastel/framebuffer/framebuffer.hpp"

#include "rastel/detail/assert.hpp"

#include <limits>

namespace rastel::framebuffer {

color::Color<float> read::ColorData::get_pixel(std::size_t x, std::size_t y) const {
  if (!(x < width)) rastel::detail::assertion_failed("x < self.width");
  if (!(y < height)) rastel::detail::assertion_failed("y < self.height");
  // Four bytes per pixel in row-major order: with width 3, pixel (1, 2) starts at (2*3+1)*4 = 28.
  const std::size_t at = (y * width + x) * 4;
  return color::Color<std::uint8_t>{bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]}
      .convert<float>();
}

FramebufferRead::FramebufferRead(SharedContext context, const texture::Texture2d* color,
                                 const Renderbuffer* depth)
    : fbo_(fbo::FBO::create(std::move(context))), color_(color), depth_(depth) {
  const auto& gl = fbo_.context()->raw();
  // The attachment calls act on the bound framebuffer, so the bind must come first.
  fbo_.bind();
  if (color_) {
    gl.framebuffer_texture_2d(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_->handle(), 0);
  }
  if (depth_) {
    gl.framebuffer_renderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_->handle());
  }
  fbo_.check();
  if (!color_) rastel::detail::internal_error("a render target needs a colour attachment");
  size_ = color_->get_size();
}

FramebufferRead FramebufferRead::new_color(SharedContext context, const texture::Texture2d& color) {
  return FramebufferRead(std::move(context), &color, nullptr);
}

FramebufferRead::FramebufferRead(SharedContext context)
    : fbo_(fbo::FBO::window(context)), size_(context->get_size()) {}

// The inner scope ends the FBO at once, deleting the GL framebuffer before the borrowed
// attachments are returned and nulled.
Attachments FramebufferRead::destruct() && {
  { fbo::FBO released(std::move(fbo_)); }
  return {std::exchange(color_, nullptr), std::exchange(depth_, nullptr)};
}

ColorData FramebufferRead::read_color() const {
  fbo_.bind();
  constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<GLsizei>::max());
  // The casts to GLsizei below need both sides within its range.
  if (size_.x > max || size_.y > max) rastel::detail::internal_error("framebuffer too large to read");
  ColorData data{static_cast<std::size_t>(size_.x), static_cast<std::size_t>(size_.y), {}};
  data.bytes.assign(data.width * data.height * 4, 0);
  fbo_.context()->raw().read_pixels(0, 0, static_cast<GLsizei>(size_.x), static_cast<GLsizei>(size_.y),
                                    GL_RGBA, GL_UNSIGNED_BYTE, data.bytes);
  return data;
}

}  // namespace rastel::framebuffer
