#pragma once
// Bounds of a slice: either bound may be absent. A missing start means 0 and a
// missing end means the length of what is sliced, so the default (full) range
// covers everything.
#include <optional>
#include <utility>

namespace prelude {

template <typename T>
class RangeArgument {
 public:
  constexpr RangeArgument() = default;
  constexpr RangeArgument(std::optional<T> start, std::optional<T> end)
      : start_(std::move(start)), end_(std::move(end)) {}

  static constexpr RangeArgument full() { return {}; }

  constexpr const std::optional<T>& start() const { return start_; }
  constexpr const std::optional<T>& end() const { return end_; }

  // The bounds with the missing ones filled in for a sequence of `length`.
  constexpr std::pair<T, T> resolve(T length) const { return {start_.value_or(T(0)), end_.value_or(length)}; }

 private:
  std::optional<T> start_;
  std::optional<T> end_;
};

}  // namespace prelude
