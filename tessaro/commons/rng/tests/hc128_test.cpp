/*
 * Checks `Hc128Rng` against the Crypto++ HC-128 keystream. It also tests the order of the words in
 * a 64-bit draw, that a look-ahead matches what plain draws return, and that seed expansion
 * follows PCG32 word for word.
 */
#include "rng/hc128.hpp"

#include <crypto++/hc128.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

// Keystream bytes from Crypto++: encrypting zeros yields the keystream itself.
std::vector<std::uint32_t> reference_words(const std::array<std::uint8_t, 16>& key,
                                           const std::array<std::uint8_t, 16>& iv, std::size_t count) {
  CryptoPP::HC128::Encryption cipher;
  cipher.SetKeyWithIV(key.data(), key.size(), iv.data(), iv.size());
  const std::vector<CryptoPP::byte> zeros(count * 4, 0);
  std::vector<CryptoPP::byte> bytes(count * 4, 0);
  cipher.ProcessData(bytes.data(), zeros.data(), zeros.size());
  std::vector<std::uint32_t> words(count);
  for (std::size_t i = 0; i < count; ++i) {
    // The bytes are joined little-endian into words, the same way `from_seed` reads a seed.
    words[i] = static_cast<std::uint32_t>(bytes[4 * i]) | static_cast<std::uint32_t>(bytes[4 * i + 1]) << 8 |
               static_cast<std::uint32_t>(bytes[4 * i + 2]) << 16 |
               static_cast<std::uint32_t>(bytes[4 * i + 3]) << 24;
  }
  return words;
}

// Key bytes fill seed bytes 0-15 and IV bytes fill 16-31, the split that `from_seed` expects.
rng::Hc128Rng::Seed seed_of(const std::array<std::uint8_t, 16>& key, const std::array<std::uint8_t, 16>& iv) {
  rng::Hc128Rng::Seed seed{};
  for (std::size_t i = 0; i < 16; ++i) {
    seed[i] = key[i];
    seed[16 + i] = iv[i];
  }
  return seed;
}

TEST(Hc128, KeystreamMatchesIndependentImplementation) {
  struct Case {
    const char* name;
    std::array<std::uint8_t, 16> key;
    std::array<std::uint8_t, 16> iv;
  };
  // A braced byte list sets only the first byte of the array. For example, {0x80} leaves the other
  // 15 key bytes at zero.
  std::vector<Case> cases = {
      {"zero key and iv", {}, {}},
      {"key byte 0x80", {0x80}, {}},
      {"iv byte 0x01", {}, {0x01}},
      {"counting bytes", {}, {}},
  };
  // The counting bytes are filled here because the initialiser cannot compute them. For i = 1 this
  // gives key byte 20 and IV byte 244.
  for (std::size_t i = 0; i < 16; ++i) {
    cases[3].key[i] = static_cast<std::uint8_t>(i * 17 + 3);
    cases[3].iv[i] = static_cast<std::uint8_t>(255 - i * 11);
  }
  // 2600 words cross the 512-step switches between P and Q more than four times.
  constexpr std::size_t count = 2600;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint32_t> expected = reference_words(c.key, c.iv, count);
    rng::Hc128Rng generator(seed_of(c.key, c.iv));
    for (std::size_t i = 0; i < count; ++i) {
      ASSERT_EQ(generator.next_u32(), expected[i]) << "word " << i;
    }
  }
}

TEST(Hc128, ZeroKeyGivesPublishedFirstWords) {
  rng::Hc128Rng generator(rng::Hc128Rng::Seed{});
  EXPECT_EQ(generator.next_u32(), 0x73150082u);
  EXPECT_EQ(generator.next_u32(), 0x3bfd03a0u);
  EXPECT_EQ(generator.next_u32(), 0xfb2fd77fu);
  EXPECT_EQ(generator.next_u32(), 0xaa63af0eu);
}

TEST(Hc128, SixtyFourBitDrawTakesLowWordFirstAcrossBlocks) {
  // With an odd skip, some pairs straddle a block edge. For skip 1 the eighth pair is words 15 and
  // 16, one from each block.
  for (std::size_t skip : {0u, 1u, 14u, 15u, 16u, 31u}) {
    SCOPED_TRACE(skip);
    rng::Hc128Rng words = rng::Hc128Rng::seed_from_u64(7);
    rng::Hc128Rng pairs = rng::Hc128Rng::seed_from_u64(7);
    for (std::size_t i = 0; i < skip; ++i) {
      words.next_u32();
      pairs.next_u32();
    }
    for (int n = 0; n < 40; ++n) {
      const std::uint64_t low = words.next_u32();
      const std::uint64_t high = words.next_u32();
      ASSERT_EQ(pairs.next_u64(), (high << 32) | low);
    }
  }
}

// Looking ahead takes nothing and shows the words to come, also when it has
// to generate more than are ready: at every offset within a refill.
TEST(Hc128, LookAheadShowsTheNextWordsWithoutTakingThem) {
  rng::Hc128Rng drawn = rng::Hc128Rng::seed_from_u64(11);
  std::vector<std::uint32_t> stream(6000);
  for (std::uint32_t& word : stream) word = drawn.next_u32();
  rng::Hc128Rng seen = rng::Hc128Rng::seed_from_u64(11);
  std::size_t position = 0;
  // `count` cycles from 1 to 32, and `taken` (count / 2 + 1, so 17 for 32) moves the position by
  // varying steps. Looks therefore reach the end of the buffer at many offsets, which forces
  // `top_up` to move the remaining words.
  for (std::size_t step = 0; position + rng::Hc128Rng::max_look_ahead < stream.size(); ++step) {
    const std::size_t count = 1 + step % rng::Hc128Rng::max_look_ahead;
    const std::uint32_t* ahead = seen.look_ahead(count);
    for (std::size_t k = 0; k < count; ++k) {
      ASSERT_EQ(ahead[k], stream[position + k]) << "step " << step << " word " << k;
    }
    // Take fewer than were shown, so that the next look starts at another offset.
    const std::size_t taken = count / 2 + 1;
    seen.skip_u32(taken);
    position += taken;
  }
  // Skips move along the same stream that plain draws consume, so the next draw continues at
  // `position`.
  EXPECT_EQ(seen.next_u32(), stream[position]);
}

TEST(Hc128, SeedExpansionIsPcg32OfTheNumber) {
  // Words of the PCG32 (XSH-RR) stream started from state 0, written out by hand
  // from its definition: the state advances by s * 6364136223846793005 +
  // 11634580027462260723 before each output.
  std::uint64_t s = 0;
  std::array<std::uint32_t, 8> words{};
  for (std::uint32_t& word : words) {
    s = s * 6364136223846793005ULL + 11634580027462260723ULL;
    const auto x = static_cast<std::uint32_t>(((s >> 18) ^ s) >> 27);
    const unsigned r = static_cast<unsigned>(s >> 59);
    // Masking the left shift with & 31 keeps it below 32 when r is 0, where x << 32 on a 32-bit
    // value would be undefined.
    word = (x >> r) | (x << ((32 - r) & 31));
  }
  const rng::Hc128Rng::Seed seed = rng::Hc128Rng::expand_seed(0);
  for (std::size_t i = 0; i < 8; ++i) {
    // `expand_seed` stores each word low byte first, so the bytes are joined back in that order.
    const std::uint32_t le = static_cast<std::uint32_t>(seed[4 * i]) |
                             static_cast<std::uint32_t>(seed[4 * i + 1]) << 8 |
                             static_cast<std::uint32_t>(seed[4 * i + 2]) << 16 |
                             static_cast<std::uint32_t>(seed[4 * i + 3]) << 24;
    EXPECT_EQ(le, words[i]) << "word " << i;
  }
  // Seeds from 0 and 1 must differ.
  EXPECT_NE(rng::Hc128Rng::expand_seed(0), rng::Hc128Rng::expand_seed(1));
}

}  // namespace
