#include "logging/fatal.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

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
    testing::internal::CaptureStderr();
    std::thread worker([&] {
      logging::guard_thread(c.body);
      ended = true;  // the thread goes on after its guarded body
    });
    worker.join();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    EXPECT_TRUE(ended);
  }
}

}  // namespace
