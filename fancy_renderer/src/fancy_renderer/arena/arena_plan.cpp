/*
 * Builds the thirteen arena parts as plain data. The markings come first, straight from the
 * arena's sizes. Each generated surface mesh then gets the matching mesh of
 * `ArenaMeshes::reversed` appended. Four surface scales are fitted to whole repeats over those
 * joined meshes, and each surface vertex takes the normal of the nearest arena surface. The parts
 * are returned in the array's fixed order, surfaces before overlays.
 */
#include "fancy_renderer/arena/arena_plan.hpp"

#include "fancy_renderer/arena/fit_scale.hpp"
#include "fancy_renderer/arena/markings.hpp"

#include "abstract_renderer/arena/arena_meshes.hpp"
#include "model/distance_and_normal.hpp"

namespace rovanta_fancy_renderer::arena {

namespace {

using Mesh = rovanta_abstract_renderer::arena::Mesh;

// The span lets the template `largest_u` take the abstract renderer's vertex type. An empty mesh
// gives -1e300, which `fit_scale_to_repeats` treats as no extent, so the nominal scale stays.
double largest_u_of(const Mesh& mesh) { return largest_u(std::span<const rovanta_abstract_renderer::arena::Vertex>(mesh)); }

// Surface vertices take the normal of the nearest arena surface, which points
// into the playing volume.
VertexList surface(const rovanta_model::client_view::Arena& arena, const Mesh& mesh) {
  VertexList vertices;
  vertices.reserve(mesh.size());
  for (const auto& m : mesh) {
    // Position and texture coordinates come from the mesh vertex unchanged; only the normal is
    // computed here.
    Vertex v = Vertex::make(m.position, m.uv.x, m.uv.y);
    // The normal is worked out in double at the vertex's own position, then narrowed to float for
    // the vertex attribute.
    const auto normal = rovanta_model::DistanceAndNormal::to_arena(arena, m.position).normal;
    v.a_vn = {static_cast<float>(normal.x), static_cast<float>(normal.y), static_cast<float>(normal.z)};
    vertices.push_back(v);
  }
  return vertices;
}

}  // namespace

ArenaPlan plan_arena(const rovanta_model::client_view::Arena& arena, const ArenaTexturesProperties& scales) {
  using rovanta_abstract_renderer::arena::ArenaMeshes;

  // Markings first: their construction does not depend on the surfaces.
  VertexList square = centre_square(arena);
  VertexList rectangles = goal_rectangles(arena);
  VertexList line = centre_line(arena);
  VertexList curves = curved_lines(arena);
  VertexList trim = goal_trim(arena);

  // `goal_trim` in markings.cpp hard-codes `corner_angles(5)`. Its band follows these meshes'
  // corner vertices only while `arena_segments` stays 5.
  ArenaMeshes meshes = ArenaMeshes::generate(arena, arena_segments);
  const ArenaMeshes mirror = ArenaMeshes::reversed(meshes);
  // Copies `from` onto the end of `to`, so each joined mesh holds the generated half first, then
  // the reversed one.
  auto append = [](Mesh& to, const Mesh& from) { to.insert(to.end(), from.begin(), from.end()); };
  append(meshes.ground, mirror.ground);
  append(meshes.bottom_corner, mirror.bottom_corner);
  append(meshes.goal_outline, mirror.goal_outline);
  append(meshes.top_corner, mirror.top_corner);
  append(meshes.ceiling, mirror.ceiling);
  append(meshes.wall, mirror.wall);
  append(meshes.goal_wall, mirror.goal_wall);
  append(meshes.goal_ceiling, mirror.goal_ceiling);

  // Fitting runs after the append, so the largest u is taken over both halves. Walls and goal
  // walls keep their aspect ratio (Both), while the corners fit only x. Ground, goal outline,
  // ceiling and goal ceiling keep their nominal scales.
  const auto wall_scale = fit_scale_to_repeats(scales.wall_texture_scale, largest_u_of(meshes.wall), FitAxes::Both);
  const auto top_scale =
      fit_scale_to_repeats(scales.top_corner_texture_scale, largest_u_of(meshes.top_corner), FitAxes::X);
  const auto bottom_scale =
      fit_scale_to_repeats(scales.bottom_corner_texture_scale, largest_u_of(meshes.bottom_corner), FitAxes::X);
  const auto goal_wall_scale =
      fit_scale_to_repeats(scales.goal_wall_texture_scale, largest_u_of(meshes.goal_wall), FitAxes::Both);

  // Overlays keep their 0..1 texture coordinates, since the shader and the OBJ export both divide
  // by this scale.
  const geom::Vec2<float> one{1.0f, 1.0f};
  // The array order is the drawing and export order. Names are not unique: three parts are
  // "hexagon" and two are "overlay_line". The marking lists are moved in because nothing reads
  // them afterwards.
  return ArenaPlan{{
      {"ground", surface(arena, meshes.ground), Texture::Ground, Emission::None, scales.ground_texture_scale},
      {"bottom_corner", surface(arena, meshes.bottom_corner), Texture::BottomCorner, Emission::None, bottom_scale},
      {"goal_outline", surface(arena, meshes.goal_outline), Texture::GoalOutline, Emission::GoalOutline,
       scales.goal_outline_texture_scale},
      {"top_corner", surface(arena, meshes.top_corner), Texture::TopCorner, Emission::TopCorner, top_scale},
      {"ceiling", surface(arena, meshes.ceiling), Texture::Ceiling, Emission::Full, scales.ceiling_texture_scale},
      {"hexagon", surface(arena, meshes.wall), Texture::Hexagon, Emission::Full, wall_scale},
      {"hexagon", surface(arena, meshes.goal_wall), Texture::Hexagon, Emission::Full, goal_wall_scale},
      {"hexagon", surface(arena, meshes.goal_ceiling), Texture::Hexagon, Emission::Full,
       scales.goal_ceiling_texture_scale},
      {"overlay_line", std::move(line), Texture::OverlayLine, Emission::None, one},
      {"overlay_center", std::move(square), Texture::OverlayCenter, Emission::None, one},
      {"overlay_goal", std::move(rectangles), Texture::OverlayGoal, Emission::None, one},
      {"overlay_line", std::move(curves), Texture::OverlayLine, Emission::None, one},
      {"extend_goal", std::move(trim), Texture::ExtendGoal, Emission::ExtendGoal, one},
  }};
}

}  // namespace rovanta_fancy_renderer::arena
