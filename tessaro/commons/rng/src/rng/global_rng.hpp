#pragma once
// The calling thread's random generator: HC-128 seeded from the operating
// system, reseeded from it after every 32 MiB of output. For game seeds and
// visual effects; unpredictable, never reproducible.
#include "rng/hc128.hpp"

#include <cstdint>

namespace rng {

class GlobalRng {
 public:
  static constexpr std::int64_t reseed_after_bytes = 32 * 1024 * 1024;

  GlobalRng();
  GlobalRng(const GlobalRng&) = delete;
  GlobalRng& operator=(const GlobalRng&) = delete;

  std::uint32_t next_u32();
  std::uint64_t next_u64();

  // Bytes left before the next reseed (for tests).
  std::int64_t bytes_until_reseed() const { return bytes_until_reseed_; }
  // How many times the generator was seeded from the operating system.
  std::uint64_t seed_count() const { return seed_count_; }

 private:
  void refill();
  void reseed();

  Hc128Core core_;
  Hc128Core::Block block_{};
  std::size_t index_ = block_.size();
  std::int64_t bytes_until_reseed_ = reseed_after_bytes;
  std::uint64_t seed_count_ = 1;
};

// The calling thread's generator, created on first use. The reference must
// stay on the thread that obtained it.
GlobalRng& global_rng();

// 32 bytes from the operating system's entropy source; fatal when unavailable.
Hc128Rng::Seed os_seed();

}  // namespace rng
