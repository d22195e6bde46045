/*
 * Builds the arena's surfaces as six flat-coloured triangle lists, uploads each into a static
 * vertex buffer and draws them with one shader whose fragment stage darkens alternate cells of a
 * 3D checker taken from each fragment's position. `arena_mesh_data` pairs each group of generated
 * parts with its mirror, `Arena` uploads them in that order at construction, and `draw` issues one
 * call per mesh with shared parameters.
 */
#include "schematic_renderer/arena/arena.hpp"

#include "abstract_renderer/compile_or_stop.hpp"

#include "abstract_renderer/arena/arena_meshes.hpp"
#include "rastel/draw/draw.hpp"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <tuple>

namespace rovanta_schematic_renderer::arena {

const std::string_view program_source =
    "varying vec3 v_pos;\n"
    "\n"
    "#ifdef VERTEX_SHADER\n"
    "attribute vec3 a_pos;\n"
    "uniform mat4 u_projection_matrix;\n"
    "uniform mat4 u_view_matrix;\n"
    "void main() {\n"
    "    v_pos = a_pos;\n"
    "    gl_Position = u_projection_matrix * u_view_matrix * vec4(a_pos, 1.0);\n"
    "}\n"
    "#endif\n"
    "\n"
    "#ifdef FRAGMENT_SHADER\n"
    "uniform vec4 u_color;\n"
    "// 1 in the bands [20k - 5.01, 20k + 4.99), 0 in the others.\n"
    "float band(float t) {\n"
    "    return fract((t + 0.01) / 20.0 + 0.25) < 0.5 ? 1.0 : 0.0;\n"
    "}\n"
    "void main() {\n"
    "    float s = band(v_pos.x) + band(v_pos.y) + band(v_pos.z);\n"
    "    // An even count of 1-bands (0 or 2) is the darker square.\n"
    "    bool dark = s < 0.5 || (s > 1.5 && s < 2.5);\n"
    "    gl_FragColor = dark ? vec4(u_color.rgb * 0.7, u_color.a) : u_color;\n"
    "}\n"
    "#endif\n";

namespace {

using rovanta_abstract_renderer::arena::ArenaMeshes;
using SourceMesh = rovanta_abstract_renderer::arena::Mesh;

// Concatenates the vertices of several source meshes in the given order, casting each coordinate
// to float; no vertices are added or reordered, so whole triangles stay whole.
MeshData join(std::initializer_list<const SourceMesh*> lists, color::Color<float> color) {
  MeshData mesh{{}, color};
  for (const SourceMesh* list : lists) {
    for (const auto& v : *list) {
      mesh.vertices.push_back({{static_cast<float>(v.position.x), static_cast<float>(v.position.y),
                                static_cast<float>(v.position.z)}});
    }
  }
  return mesh;
}

}  // namespace

std::array<MeshData, 6> arena_mesh_data(const rovanta_model::client_view::Arena& arena) {
  // `g` holds the generated parts and `r` holds their mirror; each pair of slots below takes the
  // same parts from both, reddish for `g` and greenish for `r`.
  const ArenaMeshes g = ArenaMeshes::generate(arena, 10);
  const ArenaMeshes r = ArenaMeshes::reversed(g);
  return {
      join({&g.ground}, {1.0f, 0.5f, 0.5f, 1.0f}),
      join({&r.ground}, {0.5f, 1.0f, 0.5f, 1.0f}),
      join({&g.bottom_corner, &g.goal_outline, &g.top_corner}, {0.5f, 0.3f, 0.3f, 1.0f}),
      join({&r.bottom_corner, &r.goal_outline, &r.top_corner}, {0.3f, 0.5f, 0.3f, 1.0f}),
      join({&g.ceiling, &g.wall, &g.goal_wall, &g.goal_ceiling}, {0.7f, 0.5f, 0.5f, 1.0f}),
      join({&r.ceiling, &r.wall, &r.goal_wall, &r.goal_ceiling}, {0.5f, 0.7f, 0.5f, 1.0f}),
  };
}

std::vector<Arena::Mesh> Arena::upload(const rovanta_abstract_renderer::EngineServices& services,
                                       const rovanta_model::client_view::Arena& arena) {
  std::vector<Mesh> meshes;
  // The array returned here lives until the loop ends, and it is discarded afterwards, so each
  // element's vertices can be moved into its buffer without copying.
  for (MeshData& data : arena_mesh_data(arena)) {
    // `meshes_` keeps the order of `arena_mesh_data`, which is also the drawing order.
    meshes.push_back({rastel::VertexBuffer<Vertex>::new_static(services.gl, std::move(data.vertices)), data.color});
  }
  return meshes;
}

// `meshes_` is declared before `program_`, so the buffers are uploaded before the program is
// compiled.
Arena::Arena(const rovanta_abstract_renderer::EngineServices& services, const rovanta_model::client_view::Arena& arena)
    : meshes_(upload(services, arena)),
      program_(rovanta_abstract_renderer::compile_or_stop(*services.shaders, program_source, "schematic arena")) {}

void Arena::draw(rastel::Framebuffer& framebuffer, const CameraUniforms& camera, bool inside, double opacity) const {
  rastel::draw::DrawParameters parameters;
  parameters.depth_func = rastel::draw::DepthFunc::Less;
  parameters.blend_mode = rastel::draw::BlendMode::Alpha;
  parameters.cull_face = inside ? rastel::draw::CullFace::Back : rastel::draw::CullFace::Front;
  // Depth is written even for the translucent outside pass, so a later mesh lying behind an
  // earlier one fails the Less test and is not blended behind it.
  parameters.write_depth = true;
  for (const Mesh& mesh : meshes_) {
    // The colour is copied so that the stored mesh colour is never changed. Outside, an alpha of
    // 1.0 with an opacity of 0.4 becomes 0.4, and an opacity of 1.7 counts as 1.
    color::Color<float> colour = mesh.color;
    // The settings keep the opacity within 0..1; nothing else reaches the
    // narrowing conversion.
    if (!inside) colour.a *= static_cast<float>(std::clamp(opacity, 0.0, 1.0));
    // The camera uniforms are passed by reference next to `u_color`.
    rastel::draw::draw(framebuffer, program_, rastel::draw::DrawMode::triangles(), mesh.buffer,
                       std::make_tuple(std::cref(camera), rastel::uniform::uniform("u_color", colour)), parameters);
  }
}

}  // namespace rovanta_schematic_renderer::arena
