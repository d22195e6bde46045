#pragma once
// A faint flat ring on the floor, between half the size and the size from the
// body's x and z, whatever its height: under every robot and the ball.
#include "fancy_renderer/quad_marker.hpp"

#include <memory>
#include <string_view>

namespace rovanta_fancy_renderer::under_circle {

extern const std::string_view ring_shader_source;

class UnderCircle : public quad_marker::QuadMarker {
 public:
  explicit UnderCircle(const EngineServices& gpu) : QuadMarker(gpu, ring_shader_source) {}
};

}  // namespace rovanta_fancy_renderer::under_circle
