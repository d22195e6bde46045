// Feeds arbitrary bytes to the strategies' debug-shape reader. A read must end
// in a list or a refusal, never a crash; a capped read must agree with the full
// one on the outcome and keep exactly its first records; what is accepted stays
// accepted with whitespace after it and is refused with anything else after it.
#include "schematic_renderer/custom_rendering/custom.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using rovanta_schematic_renderer::custom_rendering::read_customs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto full = read_customs(text);
  const auto capped = read_customs(text, 3);
  if (full.has_value() != capped.has_value()) std::abort();
  if (!full) return 0;
  if (full->records.size() != full->total || capped->total != full->total) std::abort();
  const std::size_t kept = full->total < 3 ? full->total : 3;
  if (capped->records.size() != kept) std::abort();
  for (std::size_t i = 0; i < kept; ++i) {
    if (!(capped->records[i] == full->records[i])) std::abort();
  }
  if (!read_customs(text + " \n")) std::abort();
  if (read_customs(text + "]")) std::abort();
  return 0;
}
