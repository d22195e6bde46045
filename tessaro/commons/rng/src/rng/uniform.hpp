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
// so the first accepted of the next four draws is found from a mask of the
// four tests. The draws taken are exactly those of the loop above.
inline std::uint64_t uniform_index(Hc128Rng& rng, std::uint64_t low, std::uint64_t high) {
  constexpr std::size_t look_ahead = 4;
  const std::uint64_t range = high - low;
  const std::uint64_t zone = range << std::countl_zero(range);
  const std::uint32_t* words = rng.look_ahead(2 * look_ahead);
  std::uint64_t picks[look_ahead];
  unsigned accepted = 0;
  for (std::size_t k = 0; k < look_ahead; ++k) {
    const unsigned __int128 product = static_cast<unsigned __int128>(u64_at(words + 2 * k)) * range;
    picks[k] = static_cast<std::uint64_t>(product >> 64);
    accepted |= static_cast<unsigned>(static_cast<std::uint64_t>(product) <= zone) << k;
  }
  if (accepted != 0) {
    const auto first = static_cast<std::size_t>(std::countr_zero(accepted));
    rng.skip_u64(first + 1);
    return low + picks[first];
  }
  rng.skip_u64(look_ahead);  // all refused, as the loop would have
  for (;;) {
    const unsigned __int128 product = static_cast<unsigned __int128>(rng.next_u64()) * range;
    if (static_cast<std::uint64_t>(product) <= zone) return low + static_cast<std::uint64_t>(product >> 64);
  }
}

}  // namespace rng
