/*
 * Formats each failure message and hands it to the fatal logger; the equality form gives the
 * message first, then left and right on separate lines.
 */
#include "rastel/detail/assert.hpp"

#include "logging/fatal.hpp"

#include <fmt/format.h>

namespace rastel::detail {

void assertion_failed(std::string_view condition) {
  logging::fatal(fmt::format("assertion failed: {}", condition));
}

void assert_eq_failed(std::uint64_t left, std::uint64_t right, std::string_view message) {
  logging::fatal(fmt::format("assertion `left == right` failed: {}\n  left: {}\n right: {}", message,
                             left, right));
}

void internal_error(std::string_view cause) { logging::fatal("Internal error", cause); }

}  // namespace rastel::detail
