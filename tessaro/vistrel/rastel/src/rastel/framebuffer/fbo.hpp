#pragma once
// A GL framebuffer object, or the window's own framebuffer (no handle, GL name 0).
#include "rastel/context.hpp"

#include <optional>

namespace rastel::framebuffer::fbo {

class FBO {
 public:
  // A new GL framebuffer object; the driver refusing one stops the program.
  static FBO create(SharedContext context);
  // The window's framebuffer.
  static FBO window(SharedContext context);

  FBO(FBO&& other) noexcept;
  FBO& operator=(FBO&& other) noexcept;
  FBO(const FBO&) = delete;
  FBO& operator=(const FBO&) = delete;
  ~FBO();  // deletes the GL object only when there is one

  void bind() const;
  // Stops the program unless the bound framebuffer is complete.
  void check() const;

  const std::optional<tovra::implementation::FramebufferHandle>& handle() const { return handle_; }
  const SharedContext& context() const { return context_; }

 private:
  FBO(SharedContext context, std::optional<tovra::implementation::FramebufferHandle> handle);

  SharedContext context_;
  std::optional<tovra::implementation::FramebufferHandle> handle_;
};

}  // namespace rastel::framebuffer::fbo
