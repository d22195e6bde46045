#pragma once
// Text from the driver as valid UTF-8.
#include <optional>
#include <string>
#include <string_view>

namespace tovra {

bool is_valid_utf8(std::string_view bytes);

// Every byte that does not start or continue a well-formed UTF-8 sequence
// becomes U+FFFD; valid text is returned unchanged.
std::string to_valid_utf8(std::string_view bytes);

}  // namespace tovra
