/*
 * Wraps one GL framebuffer name, or no name for the window's own framebuffer, together with the
 * context that made it. Ownership moves with the object: a moved-from FBO holds no handle, so only
 * the last owner deletes the GL object.
 */
#include "rastel/framebuffer/fbo.hpp"

#include "rastel/detail/assert.hpp"

#include <utility>

namespace rastel::framebuffer::fbo {

FBO::FBO(SharedContext context, std::optional<tovra::implementation::FramebufferHandle> handle)
    : context_(std::move(context)), handle_(handle) {}

FBO FBO::create(SharedContext context) {
  const auto handle = context->raw().create_framebuffer();
  if (!handle) rastel::detail::internal_error("the GL driver returned no framebuffer object");
  return FBO(std::move(context), handle);
}

FBO FBO::window(SharedContext context) { return FBO(std::move(context), std::nullopt); }

FBO::FBO(FBO&& other) noexcept
    : context_(std::move(other.context_)), handle_(std::exchange(other.handle_, std::nullopt)) {}

FBO& FBO::operator=(FBO&& other) noexcept {
  if (this != &other) {
    // Moving the current state into a local lets that local's destructor release the old
    // framebuffer after the new one has been taken.
    FBO old(std::move(*this));
    context_ = std::move(other.context_);
    handle_ = std::exchange(other.handle_, std::nullopt);
  }
  return *this;
}

FBO::~FBO() {
  if (context_ && handle_) context_->raw().delete_framebuffer(*handle_);
}

void FBO::bind() const { context_->raw().bind_framebuffer(GL_FRAMEBUFFER, handle_); }

void FBO::check() const {
  // check() does not bind, so it tests whatever is bound at GL_FRAMEBUFFER; bind() must come
  // first.
  const GLenum status = context_->raw().check_framebuffer_status(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    rastel::detail::assert_eq_failed(status, GL_FRAMEBUFFER_COMPLETE, "Framebuffer check failed");
  }
}

}  // namespace rastel::framebuffer::fbo
