#pragma once
// HC-128 (128-bit key, 128-bit IV) used as a source of 32-bit words. A match
// replays bit for bit from its seed only if every word and every draw below is
// produced exactly as here, so nothing in this file may be "optimised" in a way
// that changes the word sequence.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace rng {

// The cipher itself: keyed once, then yields its keystream 16 words at a time.
class Hc128Core {
 public:
  using Block = std::array<std::uint32_t, 16>;
  using Words = std::array<std::uint32_t, 4>;
  using Seed = std::array<std::uint8_t, 32>;

  Hc128Core(const Words& key, const Words& iv);
  // Bytes 0-15 are the key, bytes 16-31 the IV, each as little-endian words.
  static Hc128Core from_seed(const Seed& seed);

  // The next 16 keystream words.
  void generate(Block& out) { generate(out.data(), 1); }
  // The next 16 * `blocks` keystream words into `out`, which must not overlap
  // the cipher.
  void generate(std::uint32_t* out, std::size_t blocks);

 private:
  std::uint32_t step();
  // Blocks of 16 steps that stay within one half of the table (P or Q).
  template <bool UsesP>
  std::size_t generate_half(std::uint32_t* __restrict out, std::size_t blocks);

  // P occupies words 0..511, Q words 512..1023.
  std::array<std::uint32_t, 1024> table_{};
  std::size_t counter_ = 0;  // position in the 1024-step cycle
};

// Words words[0] (low half) and words[1] (high half) as one 64-bit draw.
inline std::uint64_t u64_at(const std::uint32_t* words) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t pair;
    std::memcpy(&pair, words, sizeof pair);  // one load: the low word comes first in memory
    return pair;
  } else {
    return static_cast<std::uint64_t>(words[1]) << 32 | words[0];
  }
}

// A generator over the keystream: 32-bit words in keystream order; a 64-bit
// draw takes the next two words, the first as the low half, and may span two
// blocks.
class Hc128Rng {
 public:
  using Seed = Hc128Core::Seed;

  explicit Hc128Rng(const Seed& seed) : core_(Hc128Core::from_seed(seed)) {}

  // Expands a 64-bit number into a 32-byte seed with a PCG32 (XSH-RR) stream.
  static Hc128Rng seed_from_u64(std::uint64_t state);
  static Seed expand_seed(std::uint64_t state);

  // Inline: a match draws several times per micro-tick; only the block
  // refill is a call.
  std::uint32_t next_u32() {
    if (index_ >= buffer_.size()) refill();
    return buffer_[index_++];
  }
  static constexpr std::size_t max_look_ahead = 32;
  // The next `count` words (at most `max_look_ahead`), looked at without
  // taking them; generates more keystream first if fewer are ready. Word k is
  // the one that the (k + 1)-th `next_u32` from here would give.
  const std::uint32_t* look_ahead(std::size_t count) {
    if (buffer_.size() - index_ < count) top_up();
    return &buffer_[index_];
  }
  void skip_u32(std::size_t count) { index_ += count; }
  void skip_u64(std::size_t count) { index_ += 2 * count; }

  std::uint64_t next_u64() {
    if (index_ + 2 <= buffer_.size()) {
      const std::uint64_t pair = u64_at(&buffer_[index_]);
      index_ += 2;
      return pair;
    }
    const std::uint64_t low = next_u32();
    const std::uint64_t high = next_u32();
    return (high << 32) | low;
  }

 private:
  void refill();
  void top_up();

  // Keystream generated a few blocks ahead, so that look-ahead draws rarely
  // meet the end of what is ready. The words are the same, in the same order.
  static constexpr std::size_t blocks_ahead = 8;
  static constexpr std::size_t fresh_words = Hc128Core::Block{}.size() * blocks_ahead;

  Hc128Core core_;
  // Fresh blocks fill the last `fresh_words`; the room before them takes the
  // words not yet drawn when a look-ahead needs more than are left.
  std::array<std::uint32_t, max_look_ahead + fresh_words> buffer_{};
  std::size_t index_ = buffer_.size();  // the first draw generates the buffer
};

}  // namespace rng
