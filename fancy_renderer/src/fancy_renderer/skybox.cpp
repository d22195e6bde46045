/*
 * Builds and draws the sky box. sky_mesh expands five textured quads into thirty triangle
 * vertices. The constructor uploads them once as a static buffer beside the sky program and
 * texture. draw renders them with depth writes off, so everything drawn after the sky covers it.
 */
#include "fancy_renderer/skybox.hpp"

#include "abstract_renderer/compile_or_stop.hpp"

#include "fancy_renderer/shadow/shadow_material.hpp"

#include "rastel/draw/draw.hpp"

namespace rovanta_fancy_renderer::skybox {

const std::string_view sky_shader_source = R"glsl(varying vec2 v_vt;
#ifdef VERTEX_SHADER
attribute vec3 a_pos;
attribute vec2 a_vt;
uniform mat4 u_projection_matrix;
uniform mat4 u_view_matrix;
void main() {
    v_vt = a_vt;
    // w = 0: only the view's rotation applies; the box stays around the eye.
    gl_Position = u_projection_matrix * (u_view_matrix * vec4(a_pos, 0.0) + vec4(0.0, 0.0, 0.0, 1.0));
}
#endif
#ifdef FRAGMENT_SHADER
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_vt);
}
#endif
)glsl";

std::array<Vertex, 30> sky_mesh() {
  struct Corner {
    geom::Vec3<float> position;
    float gx, gy;
  };
  using Face = std::array<Corner, 4>;
  // Each corner's gx, gy are grid coordinates in the 4 x 3 cross image, from 0 to 4 across and 0
  // to 3 down, turned into texture coordinates below.
  const std::array<Face, 5> faces = {{
      {{{{-1, -1, -1}, 0, 1}, {{-1, 1, -1}, 1, 1}, {{-1, 1, 1}, 1, 2}, {{-1, -1, 1}, 0, 2}}},
      {{{{1, -1, -1}, 3, 1}, {{1, 1, -1}, 2, 1}, {{1, 1, 1}, 2, 2}, {{1, -1, 1}, 3, 2}}},
      {{{{-1, -1, -1}, 1, 0}, {{-1, 1, -1}, 1, 1}, {{1, 1, -1}, 2, 1}, {{1, -1, -1}, 2, 0}}},
      {{{{-1, -1, 1}, 1, 3}, {{-1, 1, 1}, 1, 2}, {{1, 1, 1}, 2, 2}, {{1, -1, 1}, 2, 3}}},
      {{{{-1, 1, -1}, 1, 1}, {{-1, 1, 1}, 1, 2}, {{1, 1, 1}, 2, 2}, {{1, 1, -1}, 2, 1}}},
  }};
  std::array<Vertex, 30> mesh{};
  std::size_t n = 0;
  for (const Face& face : faces) {
    // Quad corners 0..3 become triangles (0, 1, 2) and (0, 2, 3), six vertices per face; five
    // faces fill the 30 slots exactly, so n ends at 30.
    for (int i : {0, 1, 2, 0, 2, 3}) {
      const Corner& c = face[static_cast<std::size_t>(i)];
      // u = gx / 4 and v = 1 - gy / 3, so row gy = 0 lands at v = 1; for example corner (1, 2)
      // gives (0.25, 0.333).
      mesh[n++] = Vertex{c.position, {c.gx / 4.0f, 1.0f - c.gy / 3.0f}};
    }
  }
  return mesh;
}

Skybox::Skybox(const EngineServices& gpu, Assets assets)
    : mesh_(rastel::VertexBuffer<Vertex>::new_static(gpu.gl, [] {
        const auto mesh = sky_mesh();
        return std::vector<Vertex>(mesh.begin(), mesh.end());
      }())),
      program_(rovanta_abstract_renderer::compile_or_stop(*gpu.shaders, sky_shader_source, "sky")),
      texture_(std::move(assets.texture)) {}

void Skybox::draw(rastel::Framebuffer& framebuffer, const CameraUniforms& camera) const {
  rastel::draw::DrawParameters parameters;
  // With depth writes off the sky leaves the depth buffer unchanged, so later geometry at any
  // depth still passes over it.
  parameters.write_depth = false;
  rastel::draw::draw(framebuffer, program_, rastel::draw::DrawMode::triangles(), mesh_,
                     std::make_tuple(rastel::uniform::uniform_ref("u_texture", texture_), std::cref(camera)),
                     parameters);
}

}  // namespace rovanta_fancy_renderer::skybox
