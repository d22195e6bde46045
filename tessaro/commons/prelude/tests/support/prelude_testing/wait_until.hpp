#pragma once
// Test support for tests that wait for another thread or process: the
// condition the test checks is polled until it holds, and the deadline only
// ends a wait that would otherwise hang. A loaded two-core machine may take
// many times longer than a quiet one, so no test assumes how fast it is.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

namespace prelude_testing {

using Clock = std::chrono::steady_clock;

// Long enough for a sanitizer build on two cores shared with other work.
inline constexpr Clock::duration generous = std::chrono::seconds(60);

inline double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Polls `holds` every `step` until it is true or `limit` has passed since the
// call. The failure says what was awaited, for how long, and what `seen`
// reports at the end.
template <typename Holds>
::testing::AssertionResult wait_until(Clock::duration limit, Holds&& holds, std::string_view what,
                                      const std::function<std::string()>& seen = {},
                                      Clock::duration step = std::chrono::milliseconds(10)) {
  const auto start = Clock::now();
  for (;;) {
    if (holds()) return ::testing::AssertionSuccess();
    if (Clock::now() - start > limit) break;
    std::this_thread::sleep_for(step);
  }
  auto failure = ::testing::AssertionFailure() << "waited " << seconds(limit) << " s for " << what;
  if (seen) failure << "; saw: " << seen();
  return failure;
}

// Polls `value` until it has stayed the same for `span`, measured on the
// clock, or `limit` has passed since the call: "the log stops growing". The
// failure says what was awaited and the last value seen.
template <typename Value>
::testing::AssertionResult wait_until_steady(Clock::duration limit, Clock::duration span, Value&& value,
                                             std::string_view what,
                                             Clock::duration step = std::chrono::milliseconds(50)) {
  const auto start = Clock::now();
  auto last = value();
  auto since = Clock::now();
  for (;;) {
    std::this_thread::sleep_for(step);
    const auto now = Clock::now();
    auto current = value();
    if (current != last) {
      last = std::move(current);
      since = now;
    } else if (now - since >= span) {
      return ::testing::AssertionSuccess();
    }
    if (now - start > limit) break;
  }
  std::ostringstream text;
  text << last;
  return ::testing::AssertionFailure() << "waited " << seconds(limit) << " s for " << what << " (unchanged for "
                                       << seconds(span) << " s); it was still changing, last " << text.str();
}

}  // namespace prelude_testing
