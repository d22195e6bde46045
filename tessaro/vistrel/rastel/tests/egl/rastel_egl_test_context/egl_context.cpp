/*
 * Builds the headless GL context that the pixel tests share. create() opens a surfaceless Mesa
 * display through the extension entry point, initialises it and binds desktop GL. It then makes a
 * context with no config current with no surface, and wraps the GL entry points, loaded through
 * loader, in a rastel context. The destructor undoes this in reverse order. shared() makes one
 * instance on first call, never deletes it, and ends the process if creation fails.
 */
#include "rastel_egl_test_context/egl_context.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>

namespace rastel_egl_test_context {

namespace {
// Reads eglGetError at once, so it must be called straight after the failing EGL call, before
// another EGL call replaces the error code.
std::string egl_error(const char* what) { return fmt::format("{} failed (EGL error 0x{:04X})", what, eglGetError()); }
}  // namespace

std::expected<std::unique_ptr<EglTestContext>, std::string> EglTestContext::create() {
  // Pixel tests must not depend on the machine's GPU.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);

  auto get_platform_display =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  // The surfaceless platform can only be reached through this extension function.
  if (get_platform_display == nullptr) return std::unexpected("eglGetPlatformDisplayEXT is not available");
  EGLDisplay display = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) return std::unexpected(egl_error("eglGetPlatformDisplayEXT(surfaceless)"));
  EGLint major = 0;
  EGLint minor = 0;
  if (!eglInitialize(display, &major, &minor)) return std::unexpected(egl_error("eglInitialize"));
  if (!eglBindAPI(EGL_OPENGL_API)) return std::unexpected(egl_error("eglBindAPI(EGL_OPENGL_API)"));
  // No attributes: the default context, which is a compatibility profile.
  EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
  if (context == EGL_NO_CONTEXT) return std::unexpected(egl_error("eglCreateContext"));
  // On failure the context is destroyed here, because no object owns it yet.
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    eglDestroyContext(display, context);
    return std::unexpected(egl_error("eglMakeCurrent"));
  }

  std::unique_ptr<EglTestContext> result(new EglTestContext());
  result->display_ = display;
  result->context_ = context;
  // Runs only once the context is current, so loader resolves the GL entry points for it.
  result->rastel_ = rastel::context::Context::create(tovra::implementation::Context::load(&EglTestContext::loader));
  return result;
}

EglTestContext::~EglTestContext() {
  // The rastel context is dropped first, so its GL objects are released while the EGL context is
  // still current.
  rastel_.reset();
  if (display_ != nullptr) {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != nullptr) eglDestroyContext(display_, context_);
    eglTerminate(display_);
  }
}

void* EglTestContext::loader(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

EglTestContext& shared() {
  // The instance is released from its unique_ptr and never deleted, so no destructor runs for it
  // at exit.
  static EglTestContext* const context = [] {
    auto made = EglTestContext::create();
    if (!made) {
      std::fprintf(stderr, "No headless GL context for the pixel tests: %s\n", made.error().c_str());
      std::exit(1);
    }
    return made->release();
  }();
  return *context;
}

}  // namespace rastel_egl_test_context
