/*
 * Builds the scenery once and draws it in two passes. The constructor parses the OBJ texts, places
 * each object in world coordinates and uploads it as a static vertex buffer. It then compiles
 * every program from one shader text by prepending defines. draw_shadow writes the meshes into the
 * static map and draw shades the same meshes from it, so the map must be filled before the first
 * draw.
 */
#include "fancy_renderer/environment/environment.hpp"

#include "fancy_renderer/environment/placement.hpp"
#include "fancy_renderer/model_file.hpp"

#include "abstract_renderer/compile_or_stop.hpp"
#include "logging/fatal.hpp"
#include "rastel/draw/draw.hpp"
#include "vistrel/obj.hpp"

namespace rovanta_fancy_renderer::environment {

// One text for every program: meshes are already in world coordinates, so no model matrix is
// applied; BUILDING takes colour from u_texture instead of u_color; the SHADOW_MATERIAL branch
// writes only the shadow-map values of the raw position.
const std::string_view environment_shader_source = R"glsl(#include <rovanta>
varying vec3 v_pos;
#ifdef SHADOW_MATERIAL
#ifdef VERTEX_SHADER
attribute vec3 a_v;
void main() {
    v_pos = a_v;
    gl_Position = shadowmap_position(v_pos);
}
#endif
#ifdef FRAGMENT_SHADER
void main() {
    gl_FragColor = shadowmap_fragcolor(v_pos);
}
#endif
#else
varying vec2 v_vt;
varying vec3 v_vn;
#ifdef VERTEX_SHADER
attribute vec3 a_v;
attribute vec2 a_vt;
attribute vec3 a_vn;
uniform mat4 u_projection_matrix;
uniform mat4 u_view_matrix;
void main() {
    v_pos = a_v;
    v_vt = a_vt;
    v_vn = a_vn;
    gl_Position = u_projection_matrix * u_view_matrix * vec4(a_v, 1.0);
}
#endif
#ifdef FRAGMENT_SHADER
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform sampler2D u_shadowmap;
void main() {
#ifdef BUILDING
    vec4 color = texture2D(u_texture, v_vt);
#else
    vec4 color = u_color;
#endif
    color.rgb *= get_light_shadow(v_pos, v_vn, u_shadowmap);
    gl_FragColor = color;
}
#endif
#endif
)glsl";

namespace {

// Moves the named object's vertices out of the parsed model, so each name is taken once, then
// places them; a missing object ends the program naming file and object.
std::vector<vistrel::obj::Vertex> take(vistrel::obj::Model& model, const std::string& name, std::string_view file) {
  auto found = model.find(name);
  if (found == model.end()) {
    logging::fatal("Failed to build the scenery", "\"" + std::string(file) + "\" has no object \"" + name + "\"");
  }
  std::vector<vistrel::obj::Vertex> vertices = std::move(found->second);
  place(vertices);
  return vertices;
}

// Flat colours for the untextured land and stones, as 8-bit values over 255, opaque.
const color::Color<float> land_color{59.0f / 255.0f, 84.0f / 255.0f, 101.0f / 255.0f, 1.0f};
const color::Color<float> stones_color{139.0f / 255.0f, 180.0f / 255.0f, 197.0f / 255.0f, 1.0f};

// Every draw into the static map uses these: only back faces are rasterised, and a fragment passes
// only where its depth is greater than the stored one.
rastel::draw::DrawParameters static_shadow_parameters() {
  rastel::draw::DrawParameters p;
  p.depth_func = rastel::draw::DepthFunc::Greater;
  p.cull_face = rastel::draw::CullFace::Front;
  return p;
}

}  // namespace

// Land and stones are two objects of one file, kept in separate buffers so each can get its own
// u_color.
Environment::Landscape Environment::load_landscape(const EngineServices& gpu, std::string_view text) {
  vistrel::obj::Model model = parse_model_file(text, "scenery", "environment.obj");
  auto land = take(model, "Land", "environment.obj");
  auto stones = take(model, "LandStones", "environment.obj");
  return {rastel::VertexBuffer<vistrel::obj::Vertex>::new_static(gpu.gl, std::move(land)),
          rastel::VertexBuffer<vistrel::obj::Vertex>::new_static(gpu.gl, std::move(stones))};
}

// Defines go ahead of the shader's first line so they also hold inside the included <rovanta>
// code; buildings_ is filled only in the body, after both materials compiled.
Environment::Environment(const EngineServices& gpu, Assets assets, const rovanta_model::client_view::Arena& arena)
    : landscape_(load_landscape(gpu, assets.land)),
      material_(ShadowMaterial::compile(*gpu.shaders, environment_shader_source)),
      building_material_(
          ShadowMaterial::compile(*gpu.shaders, "#define BUILDING\n" + std::string(environment_shader_source))),
      unwarped_program_(rovanta_abstract_renderer::compile_or_stop(
          *gpu.shaders, "#define SHADOW_MAP_UNWARPED\n" + std::string(environment_shader_source), "scenery")),
      unwarped_building_program_(rovanta_abstract_renderer::compile_or_stop(
          *gpu.shaders, "#define SHADOW_MAP_UNWARPED\n#define BUILDING\n" + std::string(environment_shader_source),
          "building")) {
  vistrel::obj::Model group = parse_model_file(assets.buildings, "scenery", "buildings/ArenaGroup.obj");
  auto& t = assets.textures;
  // Each named object paired with its own texture; this order fixes the first four entries of
  // buildings_, and the masts follow.
  std::pair<const char*, rastel::Texture2d*> named[] = {{"ArenaBridge", &t.arena_bridge},
                                                        {"ArenaBuilding", &t.arena_building},
                                                        {"MainArena", &t.main_arena},
                                                        {"SatelliteDish", &t.satellite_dish}};
  for (auto& [name, texture] : named) {
    buildings_.push_back(Building{
        rastel::VertexBuffer<vistrel::obj::Vertex>::new_static(gpu.gl, take(group, name, "buildings/ArenaGroup.obj")),
        std::make_shared<const rastel::Texture2d>(std::move(*texture))});
  }

  // The mast is scaled to height 1 once, then copied per position; a mast that cannot be sized
  // ends the program.
  std::vector<vistrel::obj::Vertex> mast = vistrel::obj::united(parse_model_file(assets.spotlight, "spotlights", "buildings/Spotlight.obj"));
  if (auto sized = normalise_height(mast); !sized) {
    logging::fatal("Failed to build the spotlights", "\"buildings/Spotlight.obj\": " + sized.error());
  }
  // One texture shared by all six masts, while each building above owns its own.
  const auto spotlight_texture = std::make_shared<const rastel::Texture2d>(std::move(t.spotlight));
  // Each mast bakes its placement into its own static buffer; with arena height 10 it stands 15
  // tall, its top at y = 14.
  for (const auto& position : spotlight_positions(arena)) {
    buildings_.push_back(Building{rastel::VertexBuffer<vistrel::obj::Vertex>::new_static(
                                      gpu.gl, place_spotlight(mast, position, static_cast<float>(arena.height))),
                                  spotlight_texture});
  }
}

// The centre is pinned to (0, 0) because the static map covers the origin, not the camera; the map
// is not cleared here.
void Environment::draw_shadow(ShadowMap& map) const {
  using rastel::uniform::uniform;
  rastel::Framebuffer& target = map.framebuffer();
  const auto uniforms = std::make_tuple(map.material_uniforms(), uniform("u_shadowmap_center", geom::Vec2<float>{0, 0}));
  const auto parameters = static_shadow_parameters();
  const auto triangles = rastel::draw::DrawMode::triangles();
  rastel::draw::draw(target, material_.shadow_program, triangles, landscape_.land, uniforms, parameters);
  rastel::draw::draw(target, material_.shadow_program, triangles, landscape_.stones, uniforms, parameters);
  for (const Building& b : buildings_) {
    rastel::draw::draw(target, building_material_.shadow_program, triangles, b.mesh, uniforms, parameters);
  }
}

void Environment::draw(rastel::Framebuffer& framebuffer, const CameraUniforms& camera,
                       const ShadowMap& static_map) const {
  using rastel::uniform::uniform;
  using rastel::uniform::uniform_ref;
  const auto shadow = static_map.uniforms();
  // The static map is centred at the origin: set last, over the camera's centre.
  const auto center = uniform("u_shadowmap_center", geom::Vec2<float>{0, 0});
  const auto parameters = picture_parameters(false);
  const auto triangles = rastel::draw::DrawMode::triangles();
  // Example: with the unwarped static map, specialised_ true picks unwarped_program_, while
  // set_specialised(false) falls back to material_.program.
  const bool unwarped = specialised_ && !static_map.warp;
  const rastel::Program& program = unwarped ? unwarped_program_ : material_.program;
  const rastel::Program& building_program = unwarped ? unwarped_building_program_ : building_material_.program;
  // Land and stones share one program and differ only in u_color.
  rastel::draw::draw(framebuffer, program, triangles, landscape_.land,
                     std::make_tuple(std::cref(shadow), std::cref(camera), uniform("u_color", land_color), center),
                     parameters);
  rastel::draw::draw(framebuffer, program, triangles, landscape_.stones,
                     std::make_tuple(std::cref(shadow), std::cref(camera), uniform("u_color", stones_color), center),
                     parameters);
  for (const Building& b : buildings_) {
    rastel::draw::draw(framebuffer, building_program, triangles, b.mesh,
                       std::make_tuple(std::cref(shadow), std::cref(camera), uniform_ref("u_texture", *b.texture), center),
                       parameters);
  }
}

}  // namespace rovanta_fancy_renderer::environment
