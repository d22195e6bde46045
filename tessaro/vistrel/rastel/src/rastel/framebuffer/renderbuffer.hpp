#pragma once
// Depth renderbuffers: the depth attachment of render targets. Move-only, owns
// its GL object.
#include "geom/vec2.hpp"
#include "rastel/context.hpp"

#include <cstdint>
#include <string>

namespace rastel::framebuffer {

// The pixel type of depth renderbuffers.
struct DepthComponent {
  float value = 0.0f;
  bool operator==(const DepthComponent&) const = default;
};
// "DepthComponent(0.5)"
std::string debug_string(const DepthComponent& depth);

class Renderbuffer {
 public:
  // A depth renderbuffer (GL_DEPTH_COMPONENT) of the size.
  static Renderbuffer new_depth(SharedContext context, geom::Vec2<std::uint64_t> size);

  Renderbuffer(Renderbuffer&& other) noexcept;
  Renderbuffer& operator=(Renderbuffer&& other) noexcept;
  Renderbuffer(const Renderbuffer&) = delete;
  Renderbuffer& operator=(const Renderbuffer&) = delete;
  ~Renderbuffer();

  tovra::implementation::RenderbufferHandle handle() const { return handle_; }

 private:
  Renderbuffer(SharedContext context, tovra::implementation::RenderbufferHandle handle);

  SharedContext context_;
  tovra::implementation::RenderbufferHandle handle_;
};

using DepthRenderbuffer = Renderbuffer;

}  // namespace rastel::framebuffer

namespace rastel {
using framebuffer::DepthComponent;
using framebuffer::Renderbuffer;
}  // namespace rastel
