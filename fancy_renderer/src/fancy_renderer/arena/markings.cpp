/*
 * Builds the floor markings and goal trims as triangle lists at fixed small offsets. Each builder
 * makes one side and then mirrors it: `push_reversed` reflects in z and reverses the appended copy
 * so its faces still point inward. `goal_trim` also first reflects its triangles in x with two
 * vertices swapped, so one corner's trim becomes four.
 */
#include "fancy_renderer/arena/markings.hpp"

#include "abstract_renderer/arena/arena_meshes.hpp"

#include <algorithm>
#include <cmath>

namespace rovanta_fancy_renderer::arena {

namespace {

// The corner angles of the arena meshes with five segments: i·π/10.
double quarter_angle(int i) {
  // Computed once on first use; callers pass indices 0 to 5.
  static const std::vector<double> angles = rovanta_abstract_renderer::arena::corner_angles(5);
  return angles[static_cast<std::size_t>(i)];
}

Vertex vertex(geom::Vec3<double> position, geom::Vec3<double> normal, double u, double v) {
  // `make` fills the position and texture coordinates; the normal is set afterwards.
  Vertex result = Vertex::make(position, u, v);
  result.a_vn = {static_cast<float>(normal.x), static_cast<float>(normal.y), static_cast<float>(normal.z)};
  return result;
}

}  // namespace

void push_reversed(VertexList& vertices) {
  const std::size_t n = vertices.size();
  vertices.reserve(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    Vertex v = vertices[i];
    v.a_pos.z = -v.a_pos.z;
    v.a_vn.z = -v.a_vn.z;
    vertices.push_back(v);
  }
  // Requires a size that is a multiple of three. Reversing the whole appended block reverses each
  // mirrored triangle's vertex order, for example (a, b, c) becomes (c', b', a'). That restores
  // the winding the reflection flipped.
  std::reverse(vertices.begin() + static_cast<std::ptrdiff_t>(n), vertices.end());
}

VertexList flat_quad(double x1, double z1, double x2, double z2, double y) {
  const Vertex c1 = Vertex::make({x1, y, z1}, 0, 0);
  const Vertex c2 = Vertex::make({x1, y, z2}, 1, 0);
  const Vertex c3 = Vertex::make({x2, y, z2}, 1, 1);
  const Vertex c4 = Vertex::make({x2, y, z1}, 0, 1);
  return {c1, c2, c3, c1, c3, c4};
}

void push_band_edge(VertexList& band, const rovanta_model::client_view::Arena& arena, double x, double z, double nx,
                    double nz, double u) {
  const geom::Vec3<double> normal{nx, 0, nz};
  // The v coordinate runs from 0 at the foot (y = bottom_radius) to 1 at the top (y = goal_height
  // + goal_side_radius).
  band.push_back(vertex({x, arena.bottom_radius, z}, normal, u, 0));
  band.push_back(vertex({x, arena.goal_height + arena.goal_side_radius, z}, normal, u, 1));
}

VertexList centre_square(const rovanta_model::client_view::Arena& arena) {
  const double w = arena.width;
  // A square of side w/3 centred on the origin. With x1 < x2 and z1 < z2 it faces up.
  return flat_quad(-w / 6, -w / 6, w / 6, w / 6, marking_height);
}

VertexList goal_rectangles(const rovanta_model::client_view::Arena& arena) {
  const double gw = arena.goal_width;
  const double d = arena.depth;
  const double br = arena.bottom_radius;
  // A square goal_width on each side, ending bottom_radius short of the end wall at z = d/2, then
  // mirrored to the other goal.
  VertexList list = flat_quad(-gw / 2, d / 2 - gw / 2 - br, gw / 2, d / 2 - br, marking_height);
  push_reversed(list);
  return list;
}

VertexList centre_line(const rovanta_model::client_view::Arena& arena) {
  const double half = arena.width / 2 - arena.bottom_radius;
  // A strip 0.6 wide across the floor. (x2 − x1)(z2 − z1) = (−2·half)(−0.6) > 0, so it faces up,
  // at height 0.025.
  return flat_quad(half, 0.3, -half, -0.3, marking_height / 2);
}

VertexList curved_lines(const rovanta_model::client_view::Arena& arena) {
  const double half_width = arena.width / 2 - arena.bottom_radius;
  const double half_depth = arena.depth / 2;
  auto point = [&](int i) {
    // s runs from −1 to 1 over i = 0..20, and z = half_depth(s²/4 + 1/3). That gives d/6 at the
    // middle and d/8 + d/6 = 7d/24 at the ends.
    const double s = (i - 10) / 10.0;
    return geom::Vec2<double>{s * half_width, half_depth * s * s * 0.25 + half_depth / 3};
  };
  auto corner = [](double x, double z, double u) { return Vertex::make({x, marking_height, z}, u, 0); };
  VertexList list;
  // Twenty quads 0.6 wide follow the curve, with u = 1 on the +z edge and 0 on the −z edge.
  for (int k = 0; k < 20; ++k) {
    const auto p = point(k);
    const auto q = point(k + 1);
    const Vertex q0 = corner(p.x, p.y + 0.3, 1);
    const Vertex q1 = corner(q.x, q.y + 0.3, 1);
    const Vertex q2 = corner(q.x, q.y - 0.3, 0);
    const Vertex q3 = corner(p.x, p.y - 0.3, 0);
    list.insert(list.end(), {q0, q1, q2, q0, q2, q3});
  }
  push_reversed(list);
  return list;
}

VertexList goal_trim(const rovanta_model::client_view::Arena& arena) {
  const double w = arena.width;
  const double d = arena.depth;
  const double br = arena.bottom_radius;
  const double cr = arena.corner_radius;
  const double gw = arena.goal_width;
  const double gh = arena.goal_height;
  const double gtr = arena.goal_top_radius;
  const double gsr = arena.goal_side_radius;

  // The trim stands 0.05 in front of the end wall at z = d/2.
  const double zw = d / 2 - 0.05;
  const double h1 = gh + gsr;
  const double cx = gw / 2 - gtr;
  const double cy = gh - gtr;
  const double radius = gtr + gsr;
  const geom::Vec3<double> towards_centre{0, 0, -1};

  // The fan between the mouth's rounded top corner and the square corner K.
  VertexList list;
  VertexList arc;
  for (int i = 0; i <= 5; ++i) {
    const double x = cx + radius * std::cos(quarter_angle(i));
    const double y = cy + radius * std::sin(quarter_angle(i));
    // For now u holds x, and v maps y from bottom_radius (0) to the mouth's outer height (1). Both
    // are rescaled further down.
    arc.push_back(vertex({x, y, zw}, towards_centre, x, (y - br) / (h1 - br)));
  }
  const Vertex k = vertex({gw / 2 + gsr, h1, zw}, towards_centre, gw / 2 + gsr, 1);
  // A fan of five triangles from corner K to consecutive arc points.
  for (int i = 0; i < 5; ++i) list.insert(list.end(), {k, arc[i], arc[i + 1]});

  // The band along the end wall, round the vertical corner when it is too short.
  VertexList band;
  const double x0 = gw / 2 + gsr;
  push_band_edge(band, arena, x0, zw, 0, -1, x0);
  const double length = gh;
  // The band is gh long. It runs straight until x reaches w/2 − cr, where the vertical corner
  // begins. If x0 + gh is not beyond that point, rest is 0 and the band is a single quad.
  const double straight = std::min(x0 + length, w / 2 - cr) - x0;
  const double x1 = x0 + straight;
  push_band_edge(band, arena, x1, zw, 0, -1, x1);
  double rest = length - straight;
  double u = x1;
  // Each corner step adds its arc length Δangle·cr to u. The points sit 0.05 inside the corner
  // (radius cr − 0.05), with normals pointing inward. The step that exhausts rest may overshoot
  // it.
  if (rest > 0.001) {
    for (int j = 1; j <= 5; ++j) {
      const double a = quarter_angle(j);
      const double step = (a - quarter_angle(j - 1)) * cr;
      u += step;
      push_band_edge(band, arena, w / 2 - cr + (cr - 0.05) * std::sin(a), d / 2 - cr + (cr - 0.05) * std::cos(a),
                     -std::sin(a), -std::cos(a), u);
      rest -= step;
      if (rest <= 0.001) break;
    }
  }
  const double u_end = u;
  // Turns the band's strip into triangles, swapping two vertices on odd steps to keep one winding
  // throughout.
  for (std::size_t i = 0; i + 2 < band.size(); ++i) {
    if (i % 2 == 0) {
      list.insert(list.end(), {band[i], band[i + 1], band[i + 2]});
    } else {
      list.insert(list.end(), {band[i], band[i + 2], band[i + 1]});
    }
  }

  // u from 0 at the arc's top to 1 at the band's end; v from 0 at the top.
  const float u_start = static_cast<float>(cx);
  const float u_length = static_cast<float>(u_end - cx);
  for (Vertex& v : list) {
    v.a_vt.x = (v.a_vt.x - u_start) / u_length;
    v.a_vt.y = 1.0f - v.a_vt.y;
  }

  // The trim at the other post, then both at the other goal.
  const std::size_t n = list.size();
  for (std::size_t t = 0; t < n; t += 3) {
    // Reflects each triangle in x and swaps its last two vertices to restore the winding the
    // reflection flipped. `push_reversed` then adds the other goal.
    for (std::size_t i : {t, t + 2, t + 1}) {
      Vertex v = list[i];
      v.a_pos.x = -v.a_pos.x;
      v.a_vn.x = -v.a_vn.x;
      list.push_back(v);
    }
  }
  push_reversed(list);
  return list;
}

}  // namespace rovanta_fancy_renderer::arena
