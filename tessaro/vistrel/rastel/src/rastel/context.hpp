#pragma once
// The GL wrapper's context: the raw GL entry points and the current size of the
// window's framebuffer. One per process, made by the window once its GL context
// is current; every GPU object holds a shared reference to it, so the GL
// context outlives them all. Main (GL) thread only.
#include "geom/vec2.hpp"
#include "tovra/context.hpp"

#include <cstdint>
#include <memory>

namespace rastel {

// A bool as the GL boolean byte (true 1, false 0).
constexpr GLboolean gl_bool(bool value) { return value ? GL_TRUE : GL_FALSE; }

namespace context {

class Context {
 public:
  // Size (1, 1), then `init`. The raw context must be loaded already.
  static std::shared_ptr<Context> create(tovra::implementation::Context raw);

  explicit Context(tovra::implementation::Context raw);
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // Start-up GL state: logs the GL version (only when Info is logged), enables
  // the depth test, program point size and point sprites. The depth test stays
  // on; draw calls choose the comparison.
  void init() const;

  const tovra::implementation::Context& raw() const { return raw_; }

  // The size of the window's framebuffer in pixels, as last stored.
  geom::Vec2<std::uint64_t> get_size() const { return size_; }
  void set_size(geom::Vec2<std::uint64_t> size) const { size_ = size; }

  // Reads one GL error and stops the program when there is one. A debugging
  // aid: the drawing path does not call it.
  void check_errors() const;

 private:
  tovra::implementation::Context raw_;
  mutable geom::Vec2<std::uint64_t> size_{1, 1};
};

}  // namespace context

using SharedContext = std::shared_ptr<context::Context>;

}  // namespace rastel
