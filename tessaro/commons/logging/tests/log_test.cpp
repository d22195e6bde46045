/*
 * Drives the logging facade through the shared test capture, which is installed with maximum level
 * Info.
 */
#include "logging/log.hpp"

#include "logging_testing/captured_log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using logging_testing::captured_log;

TEST(LoggingFacade, FormatsAndFiltersByLoggerAndMaxLevel) {
  // Drops lines left by earlier tests, since every test of the binary shares this capture.
  captured_log().take();
  logging::info("tick {} of {}", 3, 10);
  // The maximum level is Info here, so this is dropped by the capture's own `enabled`.
  logging::debug("dropped by the logger");
  logging::set_max_level(logging::Level::Warn);
  logging::info("dropped by the maximum level");
  logging::warn("kept");
  // Restores Info, the level the other tests expect.
  logging::set_max_level(logging::Level::Info);
  EXPECT_EQ(captured_log().take(), (std::vector<std::string>{"INFO - tick 3 of 10", "WARN - kept"}));
}

TEST(LoggingFacade, SecondLoggerIsRefused) {
  // Makes sure the capture is installed first, so `other` is the second logger.
  captured_log();
  logging_testing::CapturedLog other;
  EXPECT_FALSE(logging::set_logger(&other));
}

}  // namespace
