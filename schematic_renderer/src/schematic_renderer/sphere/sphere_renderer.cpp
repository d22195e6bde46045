/*
 * Draws lit spheres by scaling and moving one indexed unit-sphere mesh in the vertex shader. A
 * single sphere per draw takes its centre and radius as uniforms; many per draw take them as
 * instance attributes. The buffers and both programs are built once in the constructor, and each
 * draw only binds them with the camera and colour uniforms. An outlined sphere takes a second draw
 * of the full-size sphere in black, with the opposite faces culled.
 */
#include "schematic_renderer/sphere/sphere_renderer.hpp"

#include "abstract_renderer/compile_or_stop.hpp"

#include "rastel/draw/draw.hpp"

#include <cmath>
#include <functional>
#include <tuple>

namespace rovanta_schematic_renderer::sphere {

// Brightness maps the cosine between the normal and a fixed light direction from [-1, 1] to [0.2,
// 1.0]. Facing the light gives 1.0, facing away 0.2, side-on 0.6. Only rgb is scaled; alpha passes
// through.
const std::string_view program_source =
    "varying float v_light;\n"
    "\n"
    "#ifdef VERTEX_SHADER\n"
    "attribute vec3 a_pos;\n"
    "uniform mat4 u_projection_matrix;\n"
    "uniform mat4 u_view_matrix;\n"
    "uniform vec3 u_position;\n"
    "uniform float u_radius;\n"
    "void main() {\n"
    "    vec3 world = a_pos * u_radius + u_position;\n"
    "    gl_Position = u_projection_matrix * u_view_matrix * vec4(world, 1.0);\n"
    "    // The unit position is the outward normal.\n"
    "    v_light = (dot(a_pos, normalize(vec3(2.0, 3.0, -1.0))) * 0.5 + 0.5) * 0.8 + 0.2;\n"
    "}\n"
    "#endif\n"
    "\n"
    "#ifdef FRAGMENT_SHADER\n"
    "uniform vec4 u_color;\n"
    "void main() {\n"
    "    gl_FragColor = vec4(u_color.rgb * v_light, u_color.a);\n"
    "}\n"
    "#endif\n";

// The vertex stage computes exactly what the plain program computes from its
// uniforms, and the fragment stage is the same, so both draw the same pixels.
const std::string_view instanced_program_source =
    "varying float v_light;\n"
    "\n"
    "#ifdef VERTEX_SHADER\n"
    "attribute vec3 a_pos;\n"
    "attribute vec3 i_position;\n"
    "attribute float i_radius;\n"
    "uniform mat4 u_projection_matrix;\n"
    "uniform mat4 u_view_matrix;\n"
    "void main() {\n"
    "    vec3 world = a_pos * i_radius + i_position;\n"
    "    gl_Position = u_projection_matrix * u_view_matrix * vec4(world, 1.0);\n"
    "    v_light = (dot(a_pos, normalize(vec3(2.0, 3.0, -1.0))) * 0.5 + 0.5) * 0.8 + 0.2;\n"
    "}\n"
    "#endif\n"
    "\n"
    "#ifdef FRAGMENT_SHADER\n"
    "uniform vec4 u_color;\n"
    "void main() {\n"
    "    gl_FragColor = vec4(u_color.rgb * v_light, u_color.a);\n"
    "}\n"
    "#endif\n";

// NaN fails the comparison and infinity fails isfinite, so both are skipped along with zero and
// negative radii.
bool drawable_radius(float radius) { return radius > 0.0f && std::isfinite(radius); }

SphereRenderer::SphereRenderer(const rovanta_abstract_renderer::EngineServices& services)
    : SphereRenderer(services, unit_sphere_mesh()) {}

// The delegating constructor builds the mesh once and it is only uploaded here: the points as a
// static vertex buffer, the corners as the index buffer.
SphereRenderer::SphereRenderer(const rovanta_abstract_renderer::EngineServices& services,
                               const UnitSphereMesh& mesh)
    : points_(rastel::VertexBuffer<SphereVertex>::new_static(services.gl, mesh.points)),
      corners_(services.gl, mesh.corners),
      program_(rovanta_abstract_renderer::compile_or_stop(*services.shaders, program_source, "sphere")),
      instanced_program_(
          rovanta_abstract_renderer::compile_or_stop(*services.shaders, instanced_program_source, "instanced sphere")) {}

// With depth writes on, a sphere drawn later behind an earlier one is hidden. With alpha blending,
// translucent colours still depend on draw order.
rastel::draw::DrawParameters sphere_parameters(rastel::draw::CullFace cull) {
  rastel::draw::DrawParameters parameters;
  parameters.depth_func = rastel::draw::DepthFunc::Less;
  parameters.blend_mode = rastel::draw::BlendMode::Alpha;
  parameters.write_depth = true;
  parameters.cull_face = cull;
  return parameters;
}

void SphereRenderer::draw(rastel::Framebuffer& framebuffer, geom::Vec3<float> centre, float radius,
                          color::Color<float> color, const CameraUniforms& camera, bool outlined) const {
  if (!drawable_radius(radius)) return;
  using rastel::uniform::uniform;
  rastel::draw::DrawParameters parameters = sphere_parameters(rastel::draw::CullFace::Front);
  // With an outline the body shrinks to 0.9 of the radius. For radius 2 the body is 1.8 and the
  // black rim 0.2 wide.
  const float body_radius = outlined ? outline_body_scale * radius : radius;
  rastel::draw::draw_indexed(framebuffer, program_, rastel::draw::DrawMode::triangles(), points_, corners_,
                             std::make_tuple(std::cref(camera), uniform("u_color", color),
                                             uniform("u_position", centre), uniform("u_radius", body_radius)),
                             parameters);
  if (!outlined) return;
  // The full-size black sphere's far half lies behind the shrunken body, so the depth test lets it
  // show only in the ring between 0.9 and 1.0 of the radius.
  parameters.cull_face = rastel::draw::CullFace::Back;
  rastel::draw::draw_indexed(framebuffer, program_, rastel::draw::DrawMode::triangles(), points_, corners_,
                             std::make_tuple(std::cref(camera), uniform("u_color", color::Color<float>{0, 0, 0, 1}),
                                             uniform("u_position", centre), uniform("u_radius", radius)),
                             parameters);
}

void SphereRenderer::draw_instances(rastel::Framebuffer& framebuffer,
                                    const rastel::VertexBufferSlice<SphereInstance>& instances,
                                    color::Color<float> color, const CameraUniforms& camera) const {
  // No radius is checked here. Each instance's radius goes straight to the shader, which is why
  // the header requires drawable radii.
  rastel::draw::draw_indexed(framebuffer, instanced_program_, rastel::draw::DrawMode::triangles(),
                             rastel::vertex::instanced(points_, instances), corners_,
                             std::make_tuple(std::cref(camera), rastel::uniform::uniform("u_color", color)),
                             sphere_parameters(rastel::draw::CullFace::Front));
}

}  // namespace rovanta_schematic_renderer::sphere
