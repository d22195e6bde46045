/*
 * Gives each thread its own HC-128 generator seeded from the operating system. `os_seed` fills a
 * 32-byte seed through `getrandom`, `next_u32` hands out one 16-word block at a time, and `refill`
 * reseeds once the byte budget has run out.
 */
#include "rng/global_rng.hpp"

#include "logging/fatal.hpp"
#include "prelude/file.hpp"

#include <sys/random.h>

#include <cerrno>
#include <cstddef>

namespace rng {
Hc128Rng::Seed os_seed() {
  Hc128Rng::Seed seed{};
  std::size_t filled = 0;
  while (filled < seed.size()) {
    const ssize_t got = getrandom(seed.data() + filled, seed.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      logging::fatal("Failed to seed the random generator", prelude::os_error_text(errno));
    }
    // `getrandom` may return fewer bytes than asked for, so the loop continues from where this
    // read stopped.
    filled += static_cast<std::size_t>(got);
  }
  return seed;
}

GlobalRng::GlobalRng() : core_(Hc128Core::from_seed(os_seed())) {}

void GlobalRng::reseed() {
  core_ = Hc128Core::from_seed(os_seed());
  bytes_until_reseed_ = reseed_after_bytes;
  ++seed_count_;
}

void GlobalRng::refill() {
  // The budget is checked before it is charged. After 524288 refills of 64 bytes it is exactly 0,
  // and only the refill after that reseeds.
  if (bytes_until_reseed_ <= 0) reseed();
  bytes_until_reseed_ -= static_cast<std::int64_t>(block_.size() * sizeof(std::uint32_t));
  core_.generate(block_);
  index_ = 0;
}

std::uint32_t GlobalRng::next_u32() {
  if (index_ >= block_.size()) refill();
  return block_[index_++];
}

std::uint64_t GlobalRng::next_u64() {
  const std::uint64_t low = next_u32();
  const std::uint64_t high = next_u32();
  return (high << 32) | low;
}

GlobalRng& global_rng() {
  thread_local GlobalRng generator;
  return generator;
}

}  // namespace rng
