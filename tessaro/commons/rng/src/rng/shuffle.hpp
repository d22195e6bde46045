#pragma once
// Fisher-Yates shuffles over the match generator. A match shuffles its robots
// every micro-tick, so the common small counts take a path that decides all
// the index draws of a shuffle from one window of looked-ahead draws. The
// draws taken, their order and the indices are exactly those of the plain
// shuffle: a match must replay bit for bit from its seed.
#include "rng/hc128.hpp"
#include "rng/uniform.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rng {

namespace detail {
// The plain shuffle's steps from range `from` down to 2: position i - 1 swaps
// with `uniform_index(0, i)`. Kept out of line: for the match generator it is
// the rare path after a window.
template <typename Rng, typename T>
[[gnu::noinline]] void shuffle_from(Rng& rng, std::span<T> items, std::size_t from) {
  for (std::size_t i = from; i >= 2; --i) {
    const std::uint64_t j = uniform_index(rng, 0, i);
    std::swap(items[i - 1], items[j]);
  }
}
}  // namespace detail

// From the last position down: position i - 1 swaps with `uniform_index(0, i)`.
template <typename Rng, typename T>
void shuffle(Rng& rng, std::span<T> items) {
  detail::shuffle_from(rng, items, items.size());
}

// The index draws of a shuffle of `Items` items (ranges Items, Items - 1, ...,
// 2 in that order) that a window of looked-ahead draws decides.
template <std::size_t Items>
struct ShuffleDraws {
  static constexpr std::size_t ranges = Items - 1;
  // Eight draws settle a shuffle of up to four items about 92% of the time,
  // sixteen one of six items about 99%.
  static constexpr std::size_t window = Items <= 4 ? 8 : 16;
  static constexpr std::size_t window_words = 2 * window;

  std::size_t decided = 0;          // ranges decided, from the first
  std::uint64_t picks[ranges]{};    // the indices of the decided ranges
  std::size_t words_used = 0;       // 32-bit words taken, accepted and refused draws alike
};

#if defined(__SSE2__)
namespace detail {

// The high (or low) words of the two draws in `a` and the two in `b`.
constexpr int high_words = _MM_SHUFFLE(3, 1, 3, 1);
constexpr int low_words = _MM_SHUFFLE(2, 0, 2, 0);
template <int Which>
__m128i pick_words(__m128i a, __m128i b) {
  return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), Which));
}

// Four draws per vector as 32-bit lanes packed to one lane per draw, in draw
// order: 16-bit lanes for eight draws, 8-bit lanes for sixteen.
template <std::size_t Fours>
__m128i pack_lanes(const __m128i (&four)[Fours]) {
  if constexpr (Fours == 2) {
    return _mm_packs_epi32(four[0], four[1]);
  } else {
    static_assert(Fours == 4);
    return _mm_packs_epi16(_mm_packs_epi32(four[0], four[1]), _mm_packs_epi32(four[2], four[3]));
  }
}

// A lane per draw with the sign of the high word of `sign(draw)`.
template <std::size_t Pairs, typename Sign>
__m128i high_sign_lanes(const __m128i (&draws)[Pairs], Sign sign) {
  __m128i four[Pairs / 2];
#pragma GCC unroll 4
  for (std::size_t k = 0; k < Pairs / 2; ++k) four[k] = pick_words<high_words>(sign(draws[2 * k]), sign(draws[2 * k + 1]));
  return pack_lanes(four);
}

// A lane per draw, all ones where the draw's low word is zero.
template <std::size_t Pairs>
__m128i zero_low_lanes(const __m128i (&draws)[Pairs]) {
  __m128i four[Pairs / 2];
#pragma GCC unroll 4
  for (std::size_t k = 0; k < Pairs / 2; ++k) {
    four[k] = _mm_cmpeq_epi32(pick_words<low_words>(draws[2 * k], draws[2 * k + 1]), _mm_setzero_si128());
  }
  return pack_lanes(four);
}

// Whether draw x is refused for `Range`, as the sign of its 64-bit lane (see
// `decide_shuffle`).
template <std::uint64_t Range>
__m128i refused_sign(__m128i x) {
  if constexpr (Range == 2) {
    return _mm_slli_epi64(x, 1);  // low half x << 1: bit 63
  } else if constexpr (Range == 4) {
    return _mm_slli_epi64(x, 2);  // low half x << 2: bit 63
  } else if constexpr (Range == 3) {
    const __m128i low = _mm_add_epi64(_mm_add_epi64(x, x), x);
    return _mm_and_si128(low, _mm_slli_epi64(low, 1));  // bits 63 and 62
  } else if constexpr (Range == 6) {
    const __m128i triple = _mm_add_epi64(_mm_add_epi64(x, x), x);
    return _mm_and_si128(_mm_slli_epi64(triple, 1), _mm_slli_epi64(triple, 2));  // bits 63 and 62 of 6x
  } else {
    static_assert(Range == 5);
    const __m128i low = _mm_add_epi64(_mm_slli_epi64(x, 2), x);
    return _mm_and_si128(low, _mm_or_si128(_mm_slli_epi64(low, 1), _mm_slli_epi64(low, 2)));  // 63, and 62 or 61
  }
}

}  // namespace detail
#endif

// `words` holds the next `window_words` keystream words (draws of two words,
// low word first).
//
// For ranges up to 6 the accept test `product_low <= zone` reduces to a test
// of the top bits of the low half: a draw is refused when the low half is at
// the zone or above (bit 63 set for 2 and 4; bits 63 and 62 for 3 and 6, zone
// 0xC000...; bit 63 with 62 or 61 for 5, zone 0xA000...). The bit test parts
// from the comparison only when the low half equals the zone exactly; as the
// range's odd factor is invertible modulo 2^64, that needs x = 2^61 or 2^62
// plus a multiple of 2^62 or 2^63: every such draw has a zero low word, and a
// window holding one is left to the plain loop.
template <std::size_t Items>
[[gnu::always_inline]] inline ShuffleDraws<Items> decide_shuffle(const std::uint32_t* words) {
  static_assert(Items >= 2 && Items <= 6);
  using Draws = ShuffleDraws<Items>;
  Draws out;
#if defined(__SSE2__)
  constexpr std::size_t pairs = Draws::window / 2;
  __m128i draws[pairs];
#pragma GCC unroll 8
  for (std::size_t k = 0; k < pairs; ++k) draws[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 4 * k));
  // Lanes 0: zero low words; lanes j from 1: refused for range Items + 1 - j.
  __m128i lanes[Items];
  lanes[0] = detail::zero_low_lanes(draws);
  lanes[1] = detail::high_sign_lanes(draws, detail::refused_sign<Items>);
  if constexpr (Items >= 3) lanes[2] = detail::high_sign_lanes(draws, detail::refused_sign<Items - 1>);
  if constexpr (Items >= 4) lanes[3] = detail::high_sign_lanes(draws, detail::refused_sign<Items - 2>);
  if constexpr (Items >= 5) lanes[4] = detail::high_sign_lanes(draws, detail::refused_sign<Items - 3>);
  if constexpr (Items >= 6) lanes[5] = detail::high_sign_lanes(draws, detail::refused_sign<Items - 4>);
  unsigned bits[Items];
  if constexpr (Draws::window == 8) {
    // Two sets of 16-bit lanes make one mask: the first in bits 0-7.
    for (std::size_t j = 0; j < Items; j += 2) {
      const std::size_t second = j + 1 < Items ? j + 1 : j;
      const auto both = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(lanes[j], lanes[second])));
      bits[j] = both & 0xffu;
      bits[second] = both >> 8;
    }
  } else {
    for (std::size_t j = 0; j < Items; ++j) bits[j] = static_cast<unsigned>(_mm_movemask_epi8(lanes[j]));
  }
  if (bits[0] != 0) return out;
  // Accepted draws as set bits, with every bit from the window's end up set:
  // a range with no accepted draw in the window lands at its end or beyond,
  // and so do those after it.
  unsigned taken[Draws::ranges];  // the draw each range takes
  unsigned from = 0;              // the first draw the next range may take
  const auto take = [&]<std::uint64_t Range>(std::integral_constant<std::uint64_t, Range>) {
    const unsigned accepted = ~bits[Items + 1 - Range] | (~0u << Draws::window);
    const auto k = static_cast<unsigned>(__builtin_ctz(accepted & (~0u << from)));
    const std::uint64_t x = u64_at(words + 2 * (k & (Draws::window - 1)));
    // The high half of the product; for a power of two, the top bits of x.
    if constexpr (std::has_single_bit(Range)) {
      out.picks[Items - Range] = x >> (64 - std::countr_zero(Range));
    } else {
      out.picks[Items - Range] = static_cast<std::uint64_t>((static_cast<unsigned __int128>(x) * Range) >> 64);
    }
    taken[Items - Range] = k;
    from = k + 1;
  };
  [&]<std::size_t... R>(std::index_sequence<R...>) {
    (take(std::integral_constant<std::uint64_t, Items - R>{}), ...);
  }(std::make_index_sequence<Items - 1>{});
  if (from <= Draws::window) [[likely]] {
    out.decided = Draws::ranges;
    out.words_used = 2 * from;
  } else {
    // The window's draws refused by the first undecided range are taken too,
    // as the loop would take them.
    while (taken[out.decided] < Draws::window) ++out.decided;
    out.words_used = Draws::window_words;
  }
#else
  (void)words;
#endif
  return out;
}

namespace detail {
// The shuffle's ranges decided from a window, the rest by the draw loop.
template <std::size_t Items, typename T>
[[gnu::always_inline]] inline void shuffle_window(Hc128Rng& rng, std::span<T> items) {
  const ShuffleDraws<Items> draws = decide_shuffle<Items>(rng.look_ahead(ShuffleDraws<Items>::window_words));
  rng.skip_u32(draws.words_used);
  if (draws.decided == ShuffleDraws<Items>::ranges) [[likely]] {
    for (std::size_t r = 0; r < ShuffleDraws<Items>::ranges; ++r) std::swap(items[Items - 1 - r], items[draws.picks[r]]);
    return;
  }
  for (std::size_t r = 0; r < draws.decided; ++r) std::swap(items[Items - 1 - r], items[draws.picks[r]]);
  shuffle_from(rng, items, Items - draws.decided);
}

template <typename T>
[[gnu::noinline]] void shuffle_other(Hc128Rng& rng, std::span<T> items) {
  switch (items.size()) {
    case 2: return shuffle_window<2>(rng, items);
    case 6: return shuffle_window<6>(rng, items);
    default: return shuffle_from(rng, items, items.size());
  }
}
}  // namespace detail

// Four items (two a side) is the common case and stays inline.
template <typename T>
void shuffle(Hc128Rng& rng, std::span<T> items) {
  if (items.size() == 4) return detail::shuffle_window<4>(rng, items);
  detail::shuffle_other(rng, items);
}

}  // namespace rng
