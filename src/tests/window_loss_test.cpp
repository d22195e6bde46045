// The guard of the window's making against the GL driver's crash when the
// display goes away under it: a crash with the display's connection ended is
// the failed start it stands for; any other crash stays a crash.
#include "rovanta/window_loss.hpp"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace rovanta::startup {
namespace {

// A real fault, not a raised signal: only a fault runs again, as the driver's
// would, once its handler returns. The page is the program's own, so no
// sanitizer stops the access first.
void fault() {
  void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile int*>(page) = 1;
}

// Crashes the way the driver does, with the display's connection (one end
// of a socket pair) ended or not, and the window up or not.
void crash_while(bool display_gone, bool window_up) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) _exit(2);
  if (display_gone) ::close(ends[1]);
  watch_display_connection(ends[0]);
  guard_window_making();
  if (window_up) set_window_up();
  fault();
}

bool ended_by_signal(int status) { return WIFSIGNALED(status); }

TEST(WindowMakingDeathTest, ACrashIsAFailedStartOnlyWithTheDisplayGoneWhileTheWindowIsMade) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(crash_while(true, false), testing::ExitedWithCode(101),
              "Failed to create window: the connection to the window system was lost");
  EXPECT_EXIT(crash_while(false, false), ended_by_signal, "");
  EXPECT_EXIT(crash_while(true, true), ended_by_signal, "");
}

}  // namespace
}  // namespace rovanta::startup
