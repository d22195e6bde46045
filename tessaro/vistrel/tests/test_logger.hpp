#pragma once
// The program's logger, installed once per test process, so that log lines can
// be read back from standard output.
#include "vistrel/logger.hpp"

namespace vistrel::testing_support {

inline void ensure_logger() {
  if (!logging::enabled(logging::Level::Info)) vistrel::logger::init();
}

}  // namespace vistrel::testing_support
