/*
 * Draws a plain lit preview of the arena, the ball and the robots. Vertex data is built on the
 * CPU: the arena meshes are generated for one half and mirrored to make the other, and a unit
 * sphere is scaled and moved for each object. The constructor compiles one shader program and
 * uploads both static vertex buffers. draw then renders the arena opaque with back-face culling,
 * then a sphere per ball and robot, and finally the arena again with front faces culled,
 * alpha-blended at the outside-wall opacity without writing depth.
 */
#include "support/arena_preview_renderer.hpp"

#include "abstract_renderer/arena/arena_meshes.hpp"
#include "abstract_renderer/compile_or_stop.hpp"
#include "logging/fatal.hpp"
#include "rastel/draw/draw.hpp"
#include "vistrel/context.hpp"
#include "vistrel/shader_lib/shader_lib.hpp"

#include <cmath>
#include <numbers>

namespace rovanta_abstract_renderer {

// Normals are transformed with w = 0 so translation does not move them. The absolute dot product
// lights both sides of a face, so light ranges from 0.45 to 1.0 times the colour, and the tint's
// alpha passes straight through.
const std::string_view arena_preview::program_source =
    "varying vec3 v_normal;\n"
    "varying vec3 v_color;\n"
    "#ifdef VERTEX_SHADER\n"
    "attribute vec3 a_pos;\n"
    "attribute vec3 a_normal;\n"
    "attribute vec3 a_color;\n"
    "uniform mat4 u_projection_matrix;\n"
    "uniform mat4 u_view_matrix;\n"
    "uniform mat4 u_model;\n"
    "void main() {\n"
    "    v_normal = (u_model * vec4(a_normal, 0.0)).xyz;\n"
    "    v_color = a_color;\n"
    "    gl_Position = u_projection_matrix * u_view_matrix * u_model * vec4(a_pos, 1.0);\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT_SHADER\n"
    "uniform vec4 u_color;\n"
    "void main() {\n"
    "    vec3 n = normalize(v_normal);\n"
    "    float light = 0.45 + 0.55 * abs(dot(n, normalize(vec3(0.3, 1.0, 0.2))));\n"
    "    gl_FragColor = vec4(v_color * u_color.rgb * light, u_color.a);\n"
    "}\n"
    "#endif\n";

namespace {

using V3 = geom::Vec3<float>;

V3 f32(const geom::Vec3<double>& v) { return {float(v.x), float(v.y), float(v.z)}; }

// The mesh is read as consecutive triples of vertices, one flat normal per triangle from cross(b -
// a, c - a). One or two leftover vertices are skipped, and the condition i + 2 < size also avoids
// unsigned wrap when the mesh is empty.
void append_mesh(std::vector<arena_preview::Vertex>& out, const arena::Mesh& mesh, V3 color) {
  for (std::size_t i = 0; i + 2 < mesh.size(); i += 3) {
    const geom::Vec3<double> a = mesh[i].position, b = mesh[i + 1].position, c = mesh[i + 2].position;
    const geom::Vec3<double> n = geom::cross(b - a, c - a);
    const double l = n.len();
    // Zero-area triangles draw nothing; give them any normal rather than NaN.
    const V3 normal = l > 0 ? f32(n * (1.0 / l)) : V3{0, 1, 0};
    for (const auto* p : {&a, &b, &c}) out.push_back({f32(*p), normal, color});
  }
}

rastel::Program compile(const vistrel::shader_lib::ShaderLib& shaders) {
  return compile_or_stop(shaders, arena_preview::program_source, "preview");
}

}  // namespace

// The meshes are generated at detail 5 for one half; reversed gives the mirrored half. Both halves
// append their eight parts in the same order, each part with its own fixed colour.
std::vector<arena_preview::Vertex> arena_preview::arena_vertices(const rovanta_model::client_view::Arena& arena) {
  const arena::ArenaMeshes half = arena::ArenaMeshes::generate(arena, 5);
  const arena::ArenaMeshes other = arena::ArenaMeshes::reversed(half);
  std::vector<Vertex> out;
  for (const arena::ArenaMeshes* m : {&half, &other}) {
    append_mesh(out, m->ground, {0.36f, 0.45f, 0.40f});
    append_mesh(out, m->bottom_corner, {0.55f, 0.6f, 0.62f});
    append_mesh(out, m->goal_outline, {0.32f, 0.87f, 1.0f});
    append_mesh(out, m->top_corner, {0.55f, 0.6f, 0.62f});
    append_mesh(out, m->ceiling, {0.7f, 0.72f, 0.75f});
    append_mesh(out, m->wall, {0.62f, 0.66f, 0.7f});
    append_mesh(out, m->goal_wall, {0.5f, 0.55f, 0.6f});
    append_mesh(out, m->goal_ceiling, {0.5f, 0.55f, 0.6f});
  }
  return out;
}

// Builds a unit sphere from pole to pole: theta runs 0 to π down the rings, phi runs 0 to 2π
// around. Since the sphere has radius 1, each point doubles as its own normal. Segment s + 1 at
// the last segment gives phi = 2π, closing the seam. Each cell adds 6 vertices, so 12 × 24 gives
// 1728.
std::vector<arena_preview::Vertex> arena_preview::sphere_vertices(int rings, int segments) {
  const auto point = [&](int ring, int segment) {
    const float theta = std::numbers::pi_v<float> * float(ring) / float(rings);
    const float phi = 2.0f * std::numbers::pi_v<float> * float(segment) / float(segments);
    return V3{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
  };
  std::vector<Vertex> out;
  const V3 white{1, 1, 1};
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const V3 a = point(r, s), b = point(r + 1, s), c = point(r + 1, s + 1), d = point(r, s + 1);
      // Counter-clockwise from outside.
      for (const V3& p : {a, c, b, a, d, c}) out.push_back({p, p, white});
    }
  }
  return out;
}

// Takes the GL context, shader library and default font from the context and delegates to the
// constructor below.
ArenaPreviewRenderer::ArenaPreviewRenderer(const std::shared_ptr<vistrel::context::Context>& context,
                                           const rovanta_model::client_view::Rules& rules)
    : ArenaPreviewRenderer(context->rastel_context(), context->shader_lib(), context->default_font(), rules) {}

// Members are initialised in the order font, program, arena buffer, sphere buffer. The arena mesh
// comes from rules.arena, and the sphere is built with 12 rings and 24 segments.
ArenaPreviewRenderer::ArenaPreviewRenderer(const rastel::SharedContext& gl,
                                           const vistrel::shader_lib::ShaderLib& shaders,
                                           std::shared_ptr<vistrel::font::Font> font,
                                           const rovanta_model::client_view::Rules& rules)
    : font_(std::move(font)),
      program_(compile(shaders)),
      arena_(rastel::VertexBuffer<arena_preview::Vertex>::new_static(gl, arena_preview::arena_vertices(rules.arena))),
      sphere_(rastel::VertexBuffer<arena_preview::Vertex>::new_static(gl, arena_preview::sphere_vertices(12, 24))) {}

void ArenaPreviewRenderer::draw(rastel::Framebuffer& framebuffer, const FrameInput& frame) {
  const auto& view = frame.view;
  const auto& camera = frame.camera;
  const double outside_wall_opacity = frame.outside_wall_opacity;
  using rastel::uniform::uniform;
  using M = geom::Mat4<float>;
  namespace draw = rastel::draw;
  const auto camera_uniforms = camera.uniforms();

  draw::DrawParameters solid;
  solid.depth_func = draw::DepthFunc::Less;
  solid.cull_face = draw::CullFace::Back;
  // Draws the whole arena buffer with the identity model and a white tint, so only the vertex
  // colours, the light and the given alpha show.
  const auto arena_pass = [&](const draw::DrawParameters& parameters, float alpha) {
    draw::draw(framebuffer, program_, draw::DrawMode::triangles(), arena_,
               std::make_tuple(camera_uniforms, uniform("u_model", M::identity()),
                               uniform("u_color", color::Color<float>{1, 1, 1, alpha})),
               parameters);
  };
  arena_pass(solid, 1.0f);

  const auto sphere = [&](const geom::Vec3<double>& at, double radius, color::Color<float> color) {
    // Scales the unit sphere to the radius first, then moves it to the position.
    const M model = M::translate(f32(at)) * M::scale_uniform(float(radius));
    draw::draw(framebuffer, program_, draw::DrawMode::triangles(), sphere_,
               std::make_tuple(camera_uniforms, uniform("u_model", model), uniform("u_color", color)), solid);
  };
  sphere(view.ball.position, view.ball.radius, {0.95f, 0.95f, 0.95f, 1.0f});
  for (const auto& robot : view.robots) {
    // Player index 0 is drawn green, and any other index orange.
    const color::Color<float> team = robot.player_index == 0 ? color::Color<float>{6 / 255.0f, 247 / 255.0f, 159 / 255.0f, 1}
                                                             : color::Color<float>{247 / 255.0f, 108 / 255.0f, 6 / 255.0f, 1};
    sphere(robot.position, robot.radius, team);
  }

  // With front faces culled, this pass draws only the faces turned away from the camera, which the
  // solid pass skipped. Depth is still tested, so these faces stay hidden behind nearer geometry,
  // and not writing depth keeps the translucent layer from blocking anything drawn after it.
  draw::DrawParameters outside;
  outside.depth_func = draw::DepthFunc::Less;
  outside.cull_face = draw::CullFace::Front;
  outside.blend_mode = draw::BlendMode::Alpha;
  outside.write_depth = false;
  arena_pass(outside, float(outside_wall_opacity));
}

}  // namespace rovanta_abstract_renderer
