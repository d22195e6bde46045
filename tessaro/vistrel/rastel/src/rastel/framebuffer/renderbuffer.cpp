/*
 * Creates depth renderbuffers and owns their GL names: a renderbuffer is created, bound and given
 * depth storage in one step, and deleted when its last owner is destroyed. Moves leave the source
 * with a default handle, and the destructor skips a handle whose name is 0.
 */
#include "rastel/framebuffer/renderbuffer.hpp"

#include "rastel/detail/assert.hpp"

#include <fmt/format.h>

#include <limits>
#include <utility>

namespace rastel::framebuffer {

std::string debug_string(const DepthComponent& depth) {
  return fmt::format("DepthComponent({})", depth.value);
}

Renderbuffer::Renderbuffer(SharedContext context, tovra::implementation::RenderbufferHandle handle)
    : context_(std::move(context)), handle_(handle) {}

Renderbuffer Renderbuffer::new_depth(SharedContext context, geom::Vec2<std::uint64_t> size) {
  // Sizes are checked before the casts to GLsizei in the storage call.
  constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<GLsizei>::max());
  if (size.x > max || size.y > max) rastel::detail::internal_error("renderbuffer size is too large for GL");
  const auto& gl = context->raw();
  const auto handle = gl.create_renderbuffer();
  if (!handle) rastel::detail::internal_error("the GL driver returned no renderbuffer object");
  // Storage goes to the bound renderbuffer, so the bind must come before it.
  gl.bind_renderbuffer(GL_RENDERBUFFER, *handle);
  gl.renderbuffer_storage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT, static_cast<GLsizei>(size.x),
                          static_cast<GLsizei>(size.y));
  return Renderbuffer(std::move(context), *handle);
}

Renderbuffer::Renderbuffer(Renderbuffer&& other) noexcept
    : context_(std::move(other.context_)), handle_(std::exchange(other.handle_, {})) {}

Renderbuffer& Renderbuffer::operator=(Renderbuffer&& other) noexcept {
  if (this != &other) {
    // The old state goes into a local whose destructor deletes the previous renderbuffer once the
    // new one is in place.
    Renderbuffer old(std::move(*this));
    context_ = std::move(other.context_);
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Renderbuffer::~Renderbuffer() {
  if (context_ && handle_.name != 0) context_->raw().delete_renderbuffer(handle_);
}

}  // namespace rastel::framebuffer
