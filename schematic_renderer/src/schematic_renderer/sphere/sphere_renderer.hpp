#pragma once
// Lit spheres of any centre, radius and colour from one static unit-sphere
// mesh, drawn indexed; outlined ones get a black rim of a tenth of the radius.
#include "schematic_renderer/camera_uniforms.hpp"
#include "abstract_renderer/engine_services.hpp"
#include "schematic_renderer/sphere/sphere_mesh.hpp"

#include "color/color.hpp"
#include "geom/vec3.hpp"
#include "rastel/draw/parameters.hpp"
#include "rastel/framebuffer/framebuffer.hpp"
#include "rastel/program.hpp"
#include "rastel/vertex/buffer.hpp"
#include "rastel/vertex/index_buffer.hpp"
#include "rastel/vertex/source.hpp"

#include <string_view>

namespace rovanta_schematic_renderer::sphere {

extern const std::string_view program_source;
// The same sphere with its centre and radius per instance.
extern const std::string_view instanced_program_source;

// The body's share of an outlined sphere's radius; the rest is the rim.
inline constexpr float outline_body_scale = 0.9f;

// Only a positive, finite radius draws anything.
bool drawable_radius(float radius);

// Every sphere draw: depth test "less", alpha blending, depth writes, and the
// given faces culled.
rastel::draw::DrawParameters sphere_parameters(rastel::draw::CullFace cull);

class SphereRenderer {
 public:
  explicit SphereRenderer(const rovanta_abstract_renderer::EngineServices& services);

  // The body (front faces culled, so the near outer surface shows) and, when
  // outlined, the inside of the far half of the full-size sphere in black.
  void draw(rastel::Framebuffer& framebuffer, geom::Vec3<float> centre, float radius, color::Color<float> color,
            const CameraUniforms& camera, bool outlined) const;

  // Spheres of one colour without outline in one draw, in the order of the
  // records; each gives the pixels `draw` would give it. The radii must be
  // drawable.
  void draw_instances(rastel::Framebuffer& framebuffer, const rastel::VertexBufferSlice<SphereInstance>& instances,
                      color::Color<float> color, const CameraUniforms& camera) const;

 private:
  SphereRenderer(const rovanta_abstract_renderer::EngineServices& services, const UnitSphereMesh& mesh);

  rastel::VertexBuffer<SphereVertex> points_;
  rastel::IndexBuffer corners_;
  rastel::Program program_;
  rastel::Program instanced_program_;
};

}  // namespace rovanta_schematic_renderer::sphere
