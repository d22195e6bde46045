#pragma once
// The ball, the available nitro packs and the robots as outlined spheres, in
// drawing order, from one view.
#include "model/render_view.hpp"

#include "color/color.hpp"
#include "geom/vec3.hpp"

#include <vector>

namespace rovanta_schematic_renderer {

struct BodySphere {
  geom::Vec3<float> centre;
  float radius = 0;
  color::Color<float> color;
  bool operator==(const BodySphere&) const = default;
};

std::vector<BodySphere> body_spheres(const rovanta_model::render_view::Game& view);

// Double to single precision, beyond the single range as infinity (the plain
// conversion is undefined there).
float narrow(double value);
geom::Vec3<float> narrow(const geom::Vec3<double>& value);

}  // namespace rovanta_schematic_renderer
