#include "rng/hc128.hpp"

#include <algorithm>

#include <bit>

namespace rng {
namespace {

using std::rotl;
using std::rotr;

constexpr std::uint32_t f1(std::uint32_t x) { return rotr(x, 7) ^ rotr(x, 18) ^ (x >> 3); }
constexpr std::uint32_t f2(std::uint32_t x) { return rotr(x, 17) ^ rotr(x, 19) ^ (x >> 10); }

constexpr std::uint32_t g1(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  return (rotr(x, 10) ^ rotr(z, 23)) + rotr(y, 8);
}
constexpr std::uint32_t g2(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  return (rotl(x, 10) ^ rotl(z, 23)) + rotl(y, 8);
}

constexpr std::size_t mod512(std::size_t i) { return i & 511; }
constexpr std::size_t block_size = Hc128Core::Block{}.size();

std::uint32_t read_le(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace

Hc128Core::Hc128Core(const Words& key, const Words& iv) {
  // The expansion needs 1280 words, of which P and Q keep the last 1024.
  std::array<std::uint32_t, 1280> w{};
  for (std::size_t i = 0; i < 8; ++i) w[i] = key[i % 4];
  for (std::size_t i = 8; i < 16; ++i) w[i] = iv[(i - 8) % 4];
  for (std::size_t i = 16; i < w.size(); ++i) {
    w[i] = f2(w[i - 2]) + w[i - 7] + f1(w[i - 15]) + w[i - 16] + static_cast<std::uint32_t>(i);
  }
  for (std::size_t i = 0; i < 512; ++i) {
    table_[i] = w[i + 256];
    table_[512 + i] = w[i + 768];
  }
  // 1024 steps whose output replaces the table entries instead of being emitted.
  for (std::size_t n = 0; n < 1024; ++n) {
    const std::size_t j = mod512(n);
    if (n < 512) {
      std::uint32_t* p = table_.data();
      const std::uint32_t* q = table_.data() + 512;
      const std::uint32_t x = p[mod512(j - 12)];
      const std::uint32_t h = q[x & 0xff] + q[256 + ((x >> 16) & 0xff)];
      p[j] = (p[j] + g1(p[mod512(j - 3)], p[mod512(j - 10)], p[mod512(j - 511)])) ^ h;
    } else {
      const std::uint32_t* p = table_.data();
      std::uint32_t* q = table_.data() + 512;
      const std::uint32_t x = q[mod512(j - 12)];
      const std::uint32_t h = p[x & 0xff] + p[256 + ((x >> 16) & 0xff)];
      q[j] = (q[j] + g2(q[mod512(j - 3)], q[mod512(j - 10)], q[mod512(j - 511)])) ^ h;
    }
  }
  counter_ = 0;
}

std::uint32_t Hc128Core::step() {
  const std::size_t j = mod512(counter_);
  std::uint32_t out;
  if (counter_ < 512) {
    std::uint32_t* p = table_.data();
    const std::uint32_t* q = table_.data() + 512;
    p[j] += g1(p[mod512(j - 3)], p[mod512(j - 10)], p[mod512(j - 511)]);
    const std::uint32_t x = p[mod512(j - 12)];
    out = (q[x & 0xff] + q[256 + ((x >> 16) & 0xff)]) ^ p[j];
  } else {
    const std::uint32_t* p = table_.data();
    std::uint32_t* q = table_.data() + 512;
    q[j] += g2(q[mod512(j - 3)], q[mod512(j - 10)], q[mod512(j - 511)]);
    const std::uint32_t x = q[mod512(j - 12)];
    out = (p[x & 0xff] + p[256 + ((x >> 16) & 0xff)]) ^ q[j];
  }
  counter_ = (counter_ + 1) & 1023;
  return out;
}

// The same steps as `step`, sixteen at a time: a block starts at a multiple of
// 16 in the 1024-step cycle, so it never crosses from P to Q, and the choice of
// table is made once for all the blocks in one half instead of once per word.
// The output words are stored one by one (this file is built without pairing
// scalars into vectors: packed first, they cost more). Returns the blocks
// generated: up to `blocks`, to the end of the half.
template <bool UsesP>
std::size_t Hc128Core::generate_half(std::uint32_t* __restrict out, std::size_t blocks) {
  std::uint32_t* own = table_.data() + (UsesP ? 0 : 512);
  const std::uint32_t* other = table_.data() + (UsesP ? 512 : 0);
  const std::size_t start = mod512(counter_);
  const std::size_t count = std::min(blocks, (512 - start) / block_size);
  for (std::size_t first = start; first < start + count * block_size; first += block_size, out += block_size) {
    if (first != 0 && first != 512 - block_size) {
      // Away from both ends of the half no index wraps round: the same steps
      // with fixed offsets from the block's start, unrolled.
      std::uint32_t* __restrict base = own + first;
#pragma GCC unroll 16
      for (std::size_t i = 0; i < block_size; ++i) {
        std::uint32_t* at = base + i;
        if constexpr (UsesP) {
          *at += g1(at[-3], at[-10], at[1]);
        } else {
          *at += g2(at[-3], at[-10], at[1]);
        }
        std::uint32_t h;
        if constexpr (std::endian::native == std::endian::little) {
          // Bytes 0 and 2 of the word read as bytes: one load each instead of
          // a load, a copy, a shift and two zero extensions.
          const auto* bytes = reinterpret_cast<const unsigned char*>(at - 12);
          h = other[bytes[0]] + other[256 + bytes[2]];
        } else {
          const std::uint32_t x = at[-12];
          h = other[x & 0xff] + other[256 + ((x >> 16) & 0xff)];
        }
        out[i] = h ^ *at;
      }
      continue;
    }
    for (std::size_t i = 0; i < block_size; ++i) {
      const std::size_t j = first + i;
      if constexpr (UsesP) {
        own[j] += g1(own[mod512(j - 3)], own[mod512(j - 10)], own[mod512(j - 511)]);
      } else {
        own[j] += g2(own[mod512(j - 3)], own[mod512(j - 10)], own[mod512(j - 511)]);
      }
      const std::uint32_t x = own[mod512(j - 12)];
      out[i] = (other[x & 0xff] + other[256 + ((x >> 16) & 0xff)]) ^ own[j];
    }
  }
  counter_ = (counter_ + count * block_size) & 1023;
  return count;
}

void Hc128Core::generate(std::uint32_t* out, std::size_t blocks) {
  while (blocks > 0) {
    std::size_t done = 1;
    if (counter_ % block_size != 0) {
      // Not on a block boundary (never the case for a generator that only
      // draws whole blocks): word by word.
      for (std::size_t i = 0; i < block_size; ++i) out[i] = step();
    } else if (counter_ < 512) {
      done = generate_half<true>(out, blocks);
    } else {
      done = generate_half<false>(out, blocks);
    }
    out += done * block_size;
    blocks -= done;
  }
}

Hc128Core Hc128Core::from_seed(const Seed& seed) {
  return Hc128Core({read_le(&seed[0]), read_le(&seed[4]), read_le(&seed[8]), read_le(&seed[12])},
                   {read_le(&seed[16]), read_le(&seed[20]), read_le(&seed[24]), read_le(&seed[28])});
}

Hc128Rng::Seed Hc128Rng::expand_seed(std::uint64_t state) {
  constexpr std::uint64_t multiplier = 6364136223846793005ULL;
  constexpr std::uint64_t increment = 11634580027462260723ULL;
  Seed seed{};
  for (std::size_t chunk = 0; chunk < seed.size(); chunk += 4) {
    // The state advances before each output word.
    state = state * multiplier + increment;
    const auto xorshifted = static_cast<std::uint32_t>(((state >> 18) ^ state) >> 27);
    const auto rotation = static_cast<int>(state >> 59);
    const std::uint32_t word = rotr(xorshifted, rotation);
    for (std::size_t b = 0; b < 4; ++b) seed[chunk + b] = static_cast<std::uint8_t>(word >> (8 * b));
  }
  return seed;
}

Hc128Rng Hc128Rng::seed_from_u64(std::uint64_t state) { return Hc128Rng(expand_seed(state)); }

void Hc128Rng::refill() {
  core_.generate(&buffer_[max_look_ahead], blocks_ahead);
  index_ = max_look_ahead;
}

void Hc128Rng::top_up() {
  // The words left keep their order, just before the fresh ones.
  const std::size_t left = buffer_.size() - index_;
  std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(index_), buffer_.end(),
            buffer_.begin() + static_cast<std::ptrdiff_t>(max_look_ahead - left));
  refill();
  index_ = max_look_ahead - left;
}

}  // namespace rng
