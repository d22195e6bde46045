#pragma once
// Angles in the tests are written as fractions of pi, in the float the camera uses.
#include <numbers>

namespace rovanta_abstract_renderer::testing_support {

inline constexpr float pi = std::numbers::pi_v<float>;

}  // namespace rovanta_abstract_renderer::testing_support
