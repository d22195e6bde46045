#pragma once
// A stopwatch over the monotonic clock, reporting seconds as f64.
#include <chrono>

namespace timer {

class Timer {
 public:
  using Clock = std::chrono::steady_clock;

  Timer() : start_(Clock::now()) {}

  // Seconds since the remembered instant.
  double elapsed() const { return seconds(Clock::now() - start_); }

  // Seconds since the remembered instant, which then becomes now: successive
  // ticks measure adjoining, disjoint intervals.
  double tick() {
    const Clock::time_point now = Clock::now();
    const double result = seconds(now - start_);
    start_ = now;
    return result;
  }

 private:
  // Whole seconds plus nanoseconds / 1e9.
  static double seconds(Clock::duration d) {
    const auto whole = std::chrono::duration_cast<std::chrono::seconds>(d);
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(d - whole);
    return static_cast<double>(whole.count()) + static_cast<double>(nanos.count()) / 1e9;
  }

  Clock::time_point start_;
};

}  // namespace timer
