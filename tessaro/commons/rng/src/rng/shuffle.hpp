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

// From the last position down: position i - 1 swaps with `uniform_index(0, i)`.
template <typename Rng, typename T>
void shuffle(Rng& rng, std::span<T> items) {
  for (std::size_t i = items.size(); i >= 2; --i) {
    const std::uint64_t j = uniform_index(rng, 0, i);
    std::swap(items[i - 1], items[j]);
  }
}

// The index draws of a four-item shuffle (ranges 4, 3 and 2 in that order)
// that the next eight draws decide.
struct FourShuffleDraws {
  std::size_t decided = 0;     // ranges decided, from the first
  std::uint64_t picks[3]{};    // the indices of the decided ranges
  std::size_t words_used = 0;  // 32-bit words taken, accepted and refused draws alike
};

// `words` holds the next 16 keystream words (8 draws, low word first).
//
// For these ranges the accept test `product_low <= zone` reduces to one or
// two bits: for range 2 the low half is x << 1 against 2^63, for range 4 it
// is x << 2 against 2^63, for range 3 it is 3x mod 2^64 against 3 << 62, so a
// draw is refused when bit 63 (2 and 4), or bits 63 and 62 (3), of the low
// half are set. The bit test differs from the comparison only when the low
// half equals the zone exactly, which needs x = 2^62 + k * 2^63 (range 2),
// x = 2^61 + k * 2^62 (range 4) or x = 2^62 (range 3): every such draw has a
// zero low word, and a window holding one is left to the plain loop. For the
// power-of-two ranges the high half of the product is the top bits of x.
inline FourShuffleDraws decide_four_shuffle(const std::uint32_t* words) {
  FourShuffleDraws out;
#if defined(__SSE2__)
  const auto load = [words](std::size_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + at)); };
  const auto pick_words = [](__m128i a, __m128i b, auto which) {
    return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), decltype(which)::value));
  };
  using High = std::integral_constant<int, _MM_SHUFFLE(3, 1, 3, 1)>;
  using Low = std::integral_constant<int, _MM_SHUFFLE(2, 0, 2, 0)>;
  const auto refused_3 = [](__m128i x) {
    const __m128i low = _mm_add_epi64(_mm_add_epi64(x, x), x);  // 3x mod 2^64
    return _mm_and_si128(low, _mm_slli_epi64(low, 1));        // sign: bits 63 and 62
  };
  const __m128i v0 = load(0), v1 = load(4), v2 = load(8), v3 = load(12);
  // Signs packed to one byte per draw keep their order: draw k is bit k.
  const __m128i high_a = pick_words(v0, v1, High{});
  const __m128i high_b = pick_words(v2, v3, High{});
  const __m128i refused_2 = _mm_packs_epi32(_mm_slli_epi32(high_a, 1), _mm_slli_epi32(high_b, 1));
  const __m128i refused_4 = _mm_packs_epi32(_mm_slli_epi32(high_a, 2), _mm_slli_epi32(high_b, 2));
  const auto mask_2_4 = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(refused_2, refused_4)));
  const __m128i refused_3_all = _mm_packs_epi32(pick_words(refused_3(v0), refused_3(v1), High{}),
                                                pick_words(refused_3(v2), refused_3(v3), High{}));
  const __m128i zero = _mm_setzero_si128();
  const __m128i zero_low = _mm_packs_epi32(_mm_cmpeq_epi32(pick_words(v0, v1, Low{}), zero),
                                           _mm_cmpeq_epi32(pick_words(v2, v3, Low{}), zero));
  const auto mask_3_zero = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(refused_3_all, zero_low)));
  if ((mask_3_zero >> 8) != 0) return out;
  // Accepted draws as set bits, with every bit from 8 up set: a range with no
  // accepted draw in the window lands at 8 or beyond, and so do those after it.
  const unsigned accepted_4 = ~(mask_2_4 >> 8);
  const unsigned accepted_3 = ~mask_3_zero;
  const unsigned accepted_2 = ~mask_2_4 | 0xff00u;
  const auto k4 = static_cast<unsigned>(__builtin_ctz(accepted_4));
  const auto k3 = static_cast<unsigned>(__builtin_ctz(accepted_3 & (~1u << k4)));
  const auto k2 = static_cast<unsigned>(__builtin_ctz(accepted_2 & (~1u << k3)));
  out.picks[0] = u64_at(words + 2 * (k4 & 7)) >> 62;
  out.picks[1] = static_cast<std::uint64_t>((static_cast<unsigned __int128>(u64_at(words + 2 * (k3 & 7))) * 3) >> 64);
  out.picks[2] = u64_at(words + 2 * (k2 & 7)) >> 63;
  if (k2 < 8) [[likely]] {
    out.decided = 3;
    out.words_used = 2 * (k2 + 1);
  } else {
    // The window's draws refused for the first undecided range are taken too,
    // as the loop would take them.
    out.decided = (k4 < 8) + (k3 < 8);
    out.words_used = 16;
  }
#else
  (void)words;
#endif
  return out;
}

namespace detail {
// Ranges `from` down to 2 of the shuffle, one draw loop each.
template <typename T>
[[gnu::noinline]] void shuffle_from(Hc128Rng& rng, std::span<T> items, std::size_t from) {
  for (std::size_t i = from; i >= 2; --i) {
    const std::uint64_t j = uniform_index(rng, 0, i);
    std::swap(items[i - 1], items[j]);
  }
}
}  // namespace detail

template <typename T>
void shuffle(Hc128Rng& rng, std::span<T> items) {
  if (items.size() != 4) return detail::shuffle_from(rng, items, items.size());
  const FourShuffleDraws draws = decide_four_shuffle(rng.look_ahead(16));
  rng.skip_u32(draws.words_used);
  if (draws.decided == 3) [[likely]] {
    std::swap(items[3], items[draws.picks[0]]);
    std::swap(items[2], items[draws.picks[1]]);
    std::swap(items[1], items[draws.picks[2]]);
    return;
  }
  for (std::size_t r = 0; r < draws.decided; ++r) std::swap(items[3 - r], items[draws.picks[r]]);
  detail::shuffle_from(rng, items, 4 - draws.decided);
}

}  // namespace rng
