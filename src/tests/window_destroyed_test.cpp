// The window destroyed by another client of the display once it is up: the
// program ends inside the call that met the loss, as a close does, and draws
// nothing more into the window. Needs an X display (xvfb-run); skipped
// without one.
#include "rovanta/window_loss.hpp"
#include "rovanta/window_system.hpp"

#include "vistrel/context.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace rovanta::startup {
namespace {

// Written at once, so the order on standard error is the order of the calls.
void tell(const char* line) {
  std::fprintf(stderr, "%s\n", line);
  std::fflush(stderr);
}

// What a window manager or `xdotool windowclose` does: another connection
// destroys the window and waits until the server has done it.
void destroy_from_another_client(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  Display* other = XOpenDisplay(nullptr);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 || other == nullptr) {
    tell("the window could not be destroyed from outside");
    ::_exit(3);
  }
  XDestroyWindow(other, info.info.x11.window);
  XSync(other, False);
  XCloseDisplay(other);
}

// Tells what the frame loop asks of it; its window goes in its third update,
// so the next call into the window is the frame's own size query.
class WindowDestroyingApp : public vistrel::app::App {
 public:
  void update(double) override {
    if (++updates_ != 3) return;
    destroy_from_another_client(SDL_GL_GetCurrentWindow());
    tell("app: window destroyed");
  }
  void draw(rastel::Framebuffer&) override { tell("app: draw"); }
  void close() override { tell("app: close"); }

 private:
  int updates_ = 0;
};

// The program's own order: the window system chosen, the window made under
// the guard, then up, then the frame loop.
void run_until_the_window_is_destroyed() {
  choose_window_system();
  guard_window_making();
  auto context = vistrel::context::Context::create({"rovanta-window-destroyed-test", false});
  set_window_up();
  vistrel::context::run(context, std::make_unique<WindowDestroyingApp>());
  tell("app: the frame loop ended");
}

TEST(WindowDestroyedDeathTest, EndsAsACloseInsideTheCallThatMetItAndDrawsNothingMore) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The refused size query is the last call: the line, the application's
  // close, and nothing after it (no frame drawn, the loop never back).
  EXPECT_EXIT(run_until_the_window_is_destroyed(), testing::ExitedWithCode(0),
              "app: draw\napp: window destroyed\n"
              "The window system refused a request \\([^\n]*\\): closing\n"
              "app: close\n$");
}

}  // namespace
}  // namespace rovanta::startup
