#pragma once
// The ball's and the nitro pack's meshes and placement: a whole model scaled to
// unit size once, then placed by a position, a radius and a turn per draw.
#include "geom/mat4.hpp"
#include "geom/quat.hpp"
#include "vistrel/error.hpp"
#include "vistrel/obj.hpp"

#include <expected>
#include <string_view>
#include <vector>

namespace rovanta_fancy_renderer {

enum class Normals {
  FromFile,
  // Out from the centre, whatever the file says: a ball lights as a sphere.
  Sphere,
};

// All objects of the OBJ text as one list, centred in x and y and scaled so its
// larger x/y extent spans -1..1, texture rows flipped. An error for malformed
// text or a model without extent; `what` names the model in it.
std::expected<std::vector<vistrel::obj::Vertex>, vistrel::Error> unit_model(std::string_view text, Normals normals,
                                                                            std::string_view what);

// The rotation of the quaternion (i, j, k, w) in the form that needs no unit length.
geom::Mat4<float> ball_model_matrix(const geom::Quat<float>& rotation);
// A turn by `angle` radians about +y.
geom::Mat4<float> pack_model_matrix(float angle);

// One source for both drawers, with a picture and a shadow variant.
extern const std::string_view unit_model_shader_source;

}  // namespace rovanta_fancy_renderer
