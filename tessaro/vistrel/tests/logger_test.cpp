/*
 * Checks that log lines print as "LEVEL - message" on standard output, that trace and debug lines
 * are dropped, and that a second logger init exits with status 101.
 */
#include "test_logger.hpp"
#include "vistrel/logger.hpp"

#include <gtest/gtest.h>

namespace {

TEST(VistrelLogger, PrintsLevelAndMessageAndDropsDebugAndTrace) {
  // Other tests of this binary may have installed the logger already.
  vistrel::testing_support::ensure_logger();
  testing::internal::CaptureStdout();
  logging::info("abc");
  logging::warn("x");
  logging::trace("locale lines");
  logging::debug("hidden");
  logging::error("two\nlines");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "INFO - abc\nWARN - x\nERROR - two\nlines\n");
}

TEST(VistrelLoggerDeathTest, SecondInitStopsTheProgram) {
  // EXPECT_EXIT runs the block in a child process, so both init calls happen there.
  EXPECT_EXIT(
      {
        vistrel::logger::init();
        vistrel::logger::init();
      },
      testing::ExitedWithCode(101), "Failed to initialize logger");
}

}  // namespace
