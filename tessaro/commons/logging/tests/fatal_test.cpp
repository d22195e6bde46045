/*
 * Exercises the two ways `fatal` ends: on the main thread it exits with status 101, checked in
 * death tests against the exact standard error text. On a worker it only unwinds to
 * `guard_thread`, which also turns other exceptions into a "Thread failed" line. The later tests
 * follow a `BeforeFatalExit` registration through nesting, removal and a failing action.
 */
#include "logging/fatal.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// The pattern is anchored at both ends, so nothing else may reach standard error.
TEST(FatalDeathTest, OnMainThreadExitsWith101AndPrintsMessageAndCause) {
  EXPECT_EXIT(logging::fatal("Failed to create log file", "No such file or directory"),
              testing::ExitedWithCode(101), "^Failed to create log file: No such file or directory\n$");
}

TEST(Fatal, OnAnotherThreadEndsOnlyThatThread) {
  std::atomic<bool> after_fatal{false};
  std::thread worker([&] {
    logging::guard_thread([&] {
      EXPECT_FALSE(logging::on_main_thread());
      logging::fatal("Game thread failed");
      after_fatal = true;
    });
  });
  worker.join();
  // `fatal` unwound the worker's body, so the line after it never ran.
  EXPECT_FALSE(after_fatal);
  EXPECT_TRUE(logging::on_main_thread());
}

TEST(Fatal, GuardedThreadEndsOnOtherExceptionsWithAThreadFailedLine) {
  struct Case {
    std::string name;
    std::function<void()> body;
    std::string line;  // on standard error
  };
  const std::vector<Case> cases = {
      {"standard exception", [] { throw std::runtime_error("boom"); }, "Thread failed: boom\n"},
      {"anything else", [] { throw 42; }, "Thread failed\n"},
      {"fatal", [] { logging::fatal("Decoder stopped", "bad header"); }, "Decoder stopped: bad header\n"},
      {"normal end", [] {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<bool> ended{false};
    // Standard error is captured around the worker, so the line the guard prints is compared
    // exactly.
    testing::internal::CaptureStderr();
    std::thread worker([&] {
      logging::guard_thread(c.body);
      // Setting this proves that `guard_thread` returned normally in every case, including the one
      // that calls `fatal`.
      ended = true;  // the thread goes on after its guarded body
    });
    worker.join();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    EXPECT_TRUE(ended);
  }
}

// The work registered to run before a fatal end (output held in memory that
// must reach its file) runs once, after the message, on the main thread, and
// only while registered; a failure inside it ends the process at once.
TEST(FatalDeathTest, BeforeFatalExitRunsOnceAfterTheMessage) {
  struct Case {
    std::string name;
    std::function<void()> body;
    std::string stderr_pattern;
  };
  const auto say = [](const char* text) { return [text] { std::fputs(text, stderr); }; };
  const std::vector<Case> cases = {
      {"registered",
       [&] {
         // The action prints after the message, showing that it runs between the message and the
         // exit.
         logging::BeforeFatalExit flush(say("flushed\n"));
         logging::fatal("Failed to write results", "No space left on device");
       },
       "^Failed to write results: No space left on device\nflushed\n$"},
      {"the newest of two, and the older one again once it is gone",
       [&] {
         // The inner registration hands back to this one when it is gone, then `newest` replaces
         // it; only `newest` prints, because the action is taken out of its slot before it runs.
         logging::BeforeFatalExit outer(say("outer\n"));
         { logging::BeforeFatalExit inner(say("inner\n")); }
         logging::BeforeFatalExit newest(say("newest\n"));
         logging::fatal("Failed");
       },
       "^Failed\nnewest\n$"},
      {"no longer registered",
       [&] {
         { logging::BeforeFatalExit flush(say("flushed\n")); }
         logging::fatal("Failed");
       },
       "^Failed\n$"},
      {"failing itself",
       [&] {
         // The inner `fatal` finds the slot already empty, so it exits with 101 at once and this
         // action is not run a second time.
         logging::BeforeFatalExit flush([] {
           std::fputs("flushing\n", stderr);
           logging::fatal("Failed to write to log file", "Broken pipe");
         });
         logging::fatal("Failed to write dump file", "No space left on device");
       },
       "^Failed to write dump file: No space left on device\nflushing\nFailed to write to log file: Broken pipe\n$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(c.body(), testing::ExitedWithCode(101), c.stderr_pattern);
  }
}

// Off the main thread `fatal` throws before it looks at the registration, so the action must stay
// untouched.
TEST(Fatal, BeforeFatalExitIsNotRunWhenOnlyAnotherThreadEnds) {
  std::atomic<bool> ran{false};
  logging::BeforeFatalExit flush([&] { ran = true; });
  std::thread worker([] { logging::guard_thread([] { logging::fatal("Game thread failed"); }); });
  worker.join();
  EXPECT_FALSE(ran);
}

}  // namespace
