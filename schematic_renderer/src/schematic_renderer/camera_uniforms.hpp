#pragma once
// The camera's uniform set as every 3D draw of the schematic view passes it.
#include "abstract_renderer/camera/camera.hpp"

#include <utility>

namespace rovanta_schematic_renderer {

using CameraUniforms = decltype(std::declval<const rovanta_abstract_renderer::camera::Camera&>().uniforms());

}  // namespace rovanta_schematic_renderer
