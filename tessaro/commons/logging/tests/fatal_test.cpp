#include "logging/fatal.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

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

TEST(Fatal, GuardedThreadSwallowsOtherExceptions) {
  std::thread worker([] { logging::guard_thread([] { throw std::runtime_error("boom"); }); });
  worker.join();
}

}  // namespace
