#pragma once
// The camera's uniform set ("u_projection_matrix", "u_view_matrix",
// "u_shadowmap_center") as every 3D drawer receives it.
#include "abstract_renderer/camera/camera.hpp"

#include <utility>

namespace rovanta_fancy_renderer {

using CameraUniforms = decltype(std::declval<const rovanta_abstract_renderer::camera::Camera&>().uniforms());

}  // namespace rovanta_fancy_renderer
