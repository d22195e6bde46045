#pragma once
// A headless desktop GL context for tests: Mesa's software renderer on a
// surfaceless EGL display, current on the calling thread. Tests render into
// framebuffer objects and read the pixels back.
#include "rastel/context.hpp"

#include <expected>
#include <memory>
#include <string>

namespace rastel_egl_test_context {

class EglTestContext {
 public:
  // A surfaceless display, a default (compatibility) desktop GL context made
  // current, the GL entry points loaded and a rastel context over them.
  static std::expected<std::unique_ptr<EglTestContext>, std::string> create();

  ~EglTestContext();
  EglTestContext(const EglTestContext&) = delete;
  EglTestContext& operator=(const EglTestContext&) = delete;

  // eglGetProcAddress.
  static void* loader(const char* name);

  const rastel::SharedContext& rastel_context() const { return rastel_; }

 private:
  EglTestContext() = default;

  void* display_ = nullptr;
  void* context_ = nullptr;
  rastel::SharedContext rastel_;
};

// One context for the whole test process, made on first use and kept to the
// end (GL objects of every test are released while it is current). Stops the
// test program with the reason when no context can be made.
EglTestContext& shared();

// The shared context's engine handle, which GL objects are made with.
inline const rastel::SharedContext& gl() { return shared().rastel_context(); }

}  // namespace rastel_egl_test_context
