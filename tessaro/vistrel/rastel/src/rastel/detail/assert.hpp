#pragma once
// The wrapper's assertion stops: programming errors no caller can handle.
#include <cstdint>
#include <string_view>

namespace rastel::detail {

// "assertion failed: <condition>"
[[noreturn]] void assertion_failed(std::string_view condition);

// "assertion `left == right` failed: <message>" with both values.
[[noreturn]] void assert_eq_failed(std::uint64_t left, std::uint64_t right, std::string_view message);

// "Internal error: <cause>"
[[noreturn]] void internal_error(std::string_view cause);

}  // namespace rastel::detail
