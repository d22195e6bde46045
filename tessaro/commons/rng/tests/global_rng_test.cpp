/*
 * Tests that each thread keeps one generator, that reseeding happens at the byte budget, and that
 * the draws vary in every bit.
 */
#include "rng/global_rng.hpp"
#include "rng/uniform.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(GlobalRng, SameThreadSharesOneGeneratorOtherThreadsHaveTheirOwn) {
  rng::GlobalRng* here = &rng::global_rng();
  EXPECT_EQ(here, &rng::global_rng());
  rng::GlobalRng* there = nullptr;
  // A `thread_local` generator is created for the new thread, so its address differs.
  std::thread([&] { there = &rng::global_rng(); }).join();
  EXPECT_NE(here, there);
}

TEST(GlobalRng, ReseedsFromTheSystemAfter32MiB) {
  rng::GlobalRng generator;
  // Here 8388608 words spend the budget exactly, but no reseed happens until the next refill.
  const std::uint64_t words = rng::GlobalRng::reseed_after_bytes / 4;
  for (std::uint64_t i = 0; i < words; ++i) generator.next_u32();
  EXPECT_EQ(generator.seed_count(), 1u);
  EXPECT_EQ(generator.bytes_until_reseed(), 0);
  generator.next_u32();
  EXPECT_EQ(generator.seed_count(), 2u);
  // The refill reseeds first and then charges 64 bytes (16 words of 4 bytes) for the new block.
  EXPECT_EQ(generator.bytes_until_reseed(), rng::GlobalRng::reseed_after_bytes - 64);
}

TEST(GlobalRng, DrawsSpreadOverTheRange) {
  // Not a statistical test: catches a generator stuck on one value or one bit.
  std::uint64_t ored = 0;
  std::uint64_t anded = ~0ULL;
  for (int i = 0; i < 64; ++i) {
    const std::uint64_t v = rng::global_rng().next_u64();
    ored |= v;
    anded &= v;
  }
  // This fails only if some bit is equal in all 64 draws.
  EXPECT_EQ(ored, ~0ULL);
  EXPECT_EQ(anded, 0u);
  const double x = rng::uniform_f64(rng::global_rng(), 2.0, 3.0);
  EXPECT_GE(x, 2.0);
  EXPECT_LT(x, 3.0);
}

}  // namespace
