#pragma once
// Uniform sampling over any generator with `next_u32` and `next_u64`. The
// arithmetic is fixed: a match draws through these functions and must replay
// bit for bit from its seed.
#include "rng/hc128.hpp"

#include <bit>
#include <cstdint>

namespace rng {

// A real in [low, high): the top 52 bits of a 64-bit draw as the mantissa of a
// value x in [1, 2), then x * (high - low) + (low - (high - low)), each step
// rounded in f64 in this order.
template <typename Rng>
double uniform_f64(Rng& rng, double low, double high) {
  const double scale = high - low;
  const double offset = low - scale;
  const std::uint64_t bits = (rng.next_u64() >> 12) | 0x3FF0000000000000ULL;
  const double x = std::bit_cast<double>(bits);
  return x * scale + offset;
}

// The same in single precision from one 32-bit draw (visual effects only).
template <typename Rng>
float uniform_f32(Rng& rng, float low, float high) {
  const float scale = high - low;
  const float offset = low - scale;
  const std::uint32_t bits = (rng.next_u32() >> 9) | 0x3F800000U;
  const float x = std::bit_cast<float>(bits);
  return x * scale + offset;
}

// An index in [low, high), high > low, by widening multiplication with
// rejection: draws again while the low half of the product exceeds the zone.
template <typename Rng>
std::uint64_t uniform_index(Rng& rng, std::uint64_t low, std::uint64_t high) {
  const std::uint64_t range = high - low;
  const std::uint64_t zone = range << std::countl_zero(range);
  for (;;) {
    const unsigned __int128 product = static_cast<unsigned __int128>(rng.next_u64()) * range;
    const auto product_low = static_cast<std::uint64_t>(product);
    if (product_low <= zone) return low + static_cast<std::uint64_t>(product >> 64);
  }
}

// The same for the match generator, without a branch on each accept test:
// whether a draw is accepted is a coin toss that no branch predictor learns,
// so the first accepted of the next three draws is picked by selection. The
// draws taken are exactly those of the loop above.
inline std::uint64_t uniform_index(Hc128Rng& rng, std::uint64_t low, std::uint64_t high) {
  const std::uint64_t range = high - low;
  const std::uint64_t zone = range << std::countl_zero(range);
  if (rng.draws_ready() >= 3) {
    const unsigned __int128 p0 = static_cast<unsigned __int128>(rng.peek_u64(0)) * range;
    const unsigned __int128 p1 = static_cast<unsigned __int128>(rng.peek_u64(1)) * range;
    const unsigned __int128 p2 = static_cast<unsigned __int128>(rng.peek_u64(2)) * range;
    const bool ok0 = static_cast<std::uint64_t>(p0) <= zone;
    const bool ok1 = static_cast<std::uint64_t>(p1) <= zone;
    const bool ok2 = static_cast<std::uint64_t>(p2) <= zone;
    if (ok0 || ok1 || ok2) {
      const auto h0 = static_cast<std::uint64_t>(p0 >> 64);
      const auto h1 = static_cast<std::uint64_t>(p1 >> 64);
      const auto h2 = static_cast<std::uint64_t>(p2 >> 64);
      rng.skip_u64(ok0 ? 1 : ok1 ? 2 : 3);
      return low + (ok0 ? h0 : ok1 ? h1 : h2);
    }
    rng.skip_u64(3);  // all three refused, as the loop would have
  }
  for (;;) {
    const unsigned __int128 product = static_cast<unsigned __int128>(rng.next_u64()) * range;
    if (static_cast<std::uint64_t>(product) <= zone) return low + static_cast<std::uint64_t>(product >> 64);
  }
}

}  // namespace rng
