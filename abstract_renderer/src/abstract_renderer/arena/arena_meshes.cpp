/*
 * Builds the triangle lists for the z >= 0 end of the arena from its dimensions. `generate` first
 * makes pairs of outlines in the plane (x, z, or x, y for the goal mouth) that hold the same
 * number of points, so point j of one faces point j of the other. Each rounded surface is then
 * swept as quarter-circle profiles between paired points, and `bands` stitches neighbouring
 * profiles into triangles. Most lists are built for x >= 0 and completed by `mirror_complete`, and
 * `reversed` then makes the other end by negating z. On swept surfaces texture u runs along an
 * outline's chord length and v across it.
 */
#include "abstract_renderer/arena/arena_meshes.hpp"

#include "logging/fatal.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rovanta_abstract_renderer::arena {

namespace {

using P2 = geom::Vec2<double>;
using P3 = geom::Vec3<double>;
using Line = std::vector<P2>;
using Profile = std::vector<Vertex>;

// Tolerance in arena units for the paired-radius check and for dropping zero-length floor steps.
constexpr double EPS = 0.001;
// Dividing a corner angle by this maps 0 … π/2 to texture v 0 … 1.
constexpr double half_pi = 1.5707963267948966;

// sin and cos of every corner angle, with the angle itself.
struct Angle {
  double theta;
  double s;
  double c;
};

// One Angle per corner step. With n segments there are n + 1, so every corner loop in the outline
// builders adds n + 1 points.
std::vector<Angle> angles(std::uint32_t n) {
  std::vector<Angle> result;
  for (double theta : corner_angles(n)) result.push_back({theta, std::sin(theta), std::cos(theta)});
  return result;
}

// Running chord length along a line: 0 at its first point.
std::vector<double> running_length(const Line& line) {
  std::vector<double> len(line.size(), 0.0);
  // Example: points (0, 0), (3, 4), (3, 5) give 0, 5, 6. This is the u texture coordinate along
  // the swept surfaces.
  for (std::size_t j = 1; j < line.size(); ++j) len[j] = len[j - 1] + (line[j] - line[j - 1]).len();
  return len;
}

// Unit vector from `from` to `to`; a zero radius puts both points together,
// and the profile then collapses onto its start instead of turning into NaN.
P2 direction(P2 from, P2 to) {
  const P2 d = to - from;
  const double l = d.len();
  if (l == 0.0) return {0.0, 0.0};
  return d / l;
}

// The sweeps read both lines of a pair at the same index j, so a length mismatch is stopped here,
// before any indexing past the shorter line.
void check_paired(const Line& a, const Line& b) {
  if (a.size() != b.size()) logging::fatal("assertion failed: paired arena outlines differ in length");
}

void check_radius(P2 p1, P2 p2, double radius, const char* message) {
  // The negated comparison makes a NaN distance fail as well as a wrong one.
  if (!(std::abs((p2 - p1).len() - radius) < EPS)) logging::fatal(message);
}

// Reflecting in x = 0 alone reverses a triangle's winding, so callers also reverse the vertex
// order.
Vertex mirrored_x(const Vertex& v) { return {{-v.position.x, v.position.y, v.position.z}, v.uv}; }

// Appends the x <= 0 half: the list backwards with x negated, so the new
// triangles face the same way as those they come from.
void mirror_complete(Mesh& mesh) {
  // Walking back over the m vertices reverses each triangle's vertex order as well as the list,
  // since m is a multiple of three. This cancels the winding reversal the x reflection brings.
  const std::size_t m = mesh.size();
  mesh.reserve(2 * m);
  for (std::size_t i = m; i-- > 0;) mesh.push_back(mirrored_x(mesh[i]));
}

// Vertex orders for a band quad p[k], p[k+1], q[k], q[k+1]. Two is One with each triangle's
// winding reversed. Three splits the quad along the other diagonal (p[k] to q[k+1]) with Two's
// winding.
enum class Pattern { One, Two, Three };

// Joins consecutive profiles (station j with j + 1) by bands of two triangles per step.
void bands(Mesh& mesh, const std::vector<Profile>& profiles, Pattern pattern) {
  // All profiles must have the same length: k is bounded by p's size and indexes q as well.
  for (std::size_t j = 0; j + 1 < profiles.size(); ++j) {
    const Profile& p = profiles[j];
    const Profile& q = profiles[j + 1];
    for (std::size_t k = 0; k + 1 < p.size(); ++k) {
      switch (pattern) {
        case Pattern::One:
          mesh.insert(mesh.end(), {p[k], q[k], p[k + 1], p[k + 1], q[k], q[k + 1]});
          break;
        case Pattern::Two:
          mesh.insert(mesh.end(), {p[k], p[k + 1], q[k], p[k + 1], q[k + 1], q[k]});
          break;
        case Pattern::Three:
          mesh.insert(mesh.end(), {p[k], p[k + 1], q[k + 1], p[k], q[k + 1], q[k]});
          break;
      }
    }
  }
}

// The outlines the surfaces are swept between; see `generate`.
struct Outlines {
  Line floor;           // A
  Line wall_foot;       // B
  Line ceiling;         // C
  Line wall_top;        // D
  Line mouth_edge;      // E (x, y) at z = d/2
  Line goal_opening;    // F (x, y) at z = d/2 + rgs
  Line goal_wall_foot;  // G
  Line goal_ceiling;    // H
};

// The arena record's fields under short names, in the order dims_of fills them: width, height,
// depth, the bottom, top and corner radii, the goal top radius, the goal width, height and depth,
// and the goal side radius.
struct Dims {
  double w, h, d, rb, rt, rc, rgt, gw, gh, gd, rgs;
};

Dims dims_of(const rovanta_model::client_view::Arena& a) {
  return {a.width,           a.height,     a.depth,       a.bottom_radius, a.top_radius,     a.corner_radius,
          a.goal_top_radius, a.goal_width, a.goal_height, a.goal_depth,    a.goal_side_radius};
}

// Inner edge of the bottom rounding, inset by rb from the wall foot. It starts on the side wall at
// z = 0, rounds the corner, then the goal side edge, and ends with the goal's back corner. That
// corner is a single point here, repeated n + 1 times so the line stays index-paired with
// wall_foot_line's back-corner arc, followed by x = 0. Both lines hold 3n + 5 points.
Line floor_line(const Dims& a, const std::vector<Angle>& an) {
  Line l{{a.w / 2 - a.rb, 0.0}};
  for (const Angle& t : an)
    l.push_back({a.w / 2 - a.rc + (a.rc - a.rb) * t.c, a.d / 2 - a.rc + (a.rc - a.rb) * t.s});
  for (const Angle& t : an)
    l.push_back({a.gw / 2 + a.rgs - (a.rb + a.rgs) * t.s, a.d / 2 + a.rgs - (a.rb + a.rgs) * t.c});
  for (std::size_t i = 0; i < an.size(); ++i) l.push_back({a.gw / 2 - a.rb, a.d / 2 + a.gd - a.rb});
  l.push_back({0.0, a.d / 2 + a.gd - a.rb});
  return l;
}

// The wall foot seen in plan. Each arc shares its centre with the floor line's, or circles the
// floor's repeated back-corner point, so every point lies rb from its floor partner.
Line wall_foot_line(const Dims& a, const std::vector<Angle>& an) {
  Line l{{a.w / 2, 0.0}};
  for (const Angle& t : an) l.push_back({a.w / 2 - a.rc + a.rc * t.c, a.d / 2 - a.rc + a.rc * t.s});
  for (const Angle& t : an) l.push_back({a.gw / 2 + a.rgs - a.rgs * t.s, a.d / 2 + a.rgs - a.rgs * t.c});
  for (const Angle& t : an) l.push_back({a.gw / 2 - a.rb + a.rb * t.c, a.d / 2 + a.gd - a.rb + a.rb * t.s});
  l.push_back({0.0, a.d / 2 + a.gd});
  return l;
}

// Ceiling rim inset by rt from the wall top, round the same corner centre. Both lines hold n + 3
// points.
Line ceiling_line(const Dims& a, const std::vector<Angle>& an) {
  Line l{{a.w / 2 - a.rt, 0.0}};
  for (const Angle& t : an)
    l.push_back({a.w / 2 - a.rc + (a.rc - a.rt) * t.c, a.d / 2 - a.rc + (a.rc - a.rt) * t.s});
  l.push_back({0.0, a.d / 2 - a.rt});
  return l;
}

Line wall_top_line(const Dims& a, const std::vector<Angle>& an) {
  Line l{{a.w / 2, 0.0}};
  for (const Angle& t : an) l.push_back({a.w / 2 - a.rc + a.rc * t.c, a.d / 2 - a.rc + a.rc * t.s});
  l.push_back({0.0, a.d / 2});
  return l;
}

// Goal mouth in the (x, y) plane: up the post from y = rb, round the top corner of radius rgt,
// across to x = 0 at height gh. mouth_edge_line follows the same path pushed out by rgs, so the
// two pair index for index.
Line goal_opening_line(const Dims& a, const std::vector<Angle>& an) {
  Line l{{a.gw / 2, a.rb}};
  for (const Angle& t : an) l.push_back({a.gw / 2 - a.rgt + a.rgt * t.c, a.gh - a.rgt + a.rgt * t.s});
  l.push_back({0.0, a.gh});
  return l;
}

Line mouth_edge_line(const Dims& a, const std::vector<Angle>& an) {
  Line l{{a.gw / 2 + a.rgs, a.rb}};
  for (const Angle& t : an)
    l.push_back({a.gw / 2 - a.rgt + (a.rgt + a.rgs) * t.c, a.gh - a.rgt + (a.rgt + a.rgs) * t.s});
  l.push_back({0.0, a.gh + a.rgs});
  return l;
}

// Goal wall foot in plan, from the mouth at z = d/2 + rgs round the back corner to x = 0.
// goal_ceiling_line repeats its back-corner point n + 1 times to stay paired with this arc.
Line goal_wall_foot_line(const Dims& a, const std::vector<Angle>& an) {
  Line l{{a.gw / 2, a.d / 2 + a.rgs}};
  for (const Angle& t : an) l.push_back({a.gw / 2 - a.rb + a.rb * t.c, a.d / 2 + a.gd - a.rb + a.rb * t.s});
  l.push_back({0.0, a.d / 2 + a.gd});
  return l;
}

Line goal_ceiling_line(const Dims& a, const std::vector<Angle>& an) {
  Line l{{a.gw / 2 - a.rgt, a.d / 2 + a.rgs}};
  for (std::size_t i = 0; i < an.size(); ++i) l.push_back({a.gw / 2 - a.rgt, a.d / 2 + a.gd - a.rgt});
  l.push_back({0.0, a.d / 2 + a.gd - a.rgt});
  return l;
}

// Puts a plan point on the ground, where plan y becomes z. The uv takes (z, x).
Vertex plan_vertex(P2 p) { return {{p.x, 0.0, p.y}, {p.y, p.x}}; }

Mesh make_ground(const Line& floor) {
  Mesh mesh;
  // Each step p→q becomes a strip across x = 0 to the mirrored points, so the ground needs no
  // mirror pass. The loop stops before the last step: that step runs at constant z to x = 0 and
  // would give a strip with no area.
  for (std::size_t j = 0; j + 2 < floor.size(); ++j) {
    const P2 p = floor[j];
    const P2 q = floor[j + 1];
    // The floor line repeats the goal's back-corner point: those pairs add nothing.
    if ((q - p).len() < EPS) continue;
    const P2 pm{-p.x, p.y};
    const P2 qm{-q.x, q.y};
    mesh.insert(mesh.end(),
                {plan_vertex(pm), plan_vertex(q), plan_vertex(p), plan_vertex(pm), plan_vertex(qm), plan_vertex(q)});
  }
  return mesh;
}

Mesh make_bottom_corner(const Dims& a, const std::vector<Angle>& an, const Line& floor, const Line& foot) {
  const std::vector<double> len = running_length(foot);
  std::vector<Profile> profiles;
  // At angle 0 a profile sits on the floor line at y = 0. At a quarter turn it reaches the wall
  // foot at y = rb, rb along t, circling a centre rb above p.
  for (std::size_t j = 0; j < floor.size(); ++j) {
    const P2 p = floor[j];
    check_radius(p, foot[j], a.rb, "assertion failed: ((p2 - p1).len() - arena.bottom_radius).abs() < EPS");
    const P2 t = direction(p, foot[j]);
    Profile profile;
    for (const Angle& g : an)
      profile.push_back({{p.x + t.x * a.rb * g.s, a.rb - a.rb * g.c, p.y + t.y * a.rb * g.s}, {len[j], g.theta / half_pi}});
    profiles.push_back(std::move(profile));
  }
  Mesh mesh;
  bands(mesh, profiles, Pattern::One);
  mirror_complete(mesh);
  return mesh;
}

Mesh make_goal_outline(const Dims& a, const std::vector<Angle>& an, const Line& opening, const Line& edge) {
  const std::vector<double> len = running_length(edge);
  std::vector<Profile> profiles;
  for (std::size_t j = 0; j < opening.size(); ++j) {
    const P2 e = edge[j];
    // At angle 0 the point is the opening point at z = d/2 + rgs. At a quarter turn it is the edge
    // point on the end-wall plane z = d/2.
    const P2 dir = direction(e, opening[j]);
    Profile profile;
    for (const Angle& g : an)
      profile.push_back({{e.x + dir.x * a.rgs * g.c, e.y + dir.y * a.rgs * g.c, a.d / 2 + a.rgs - a.rgs * g.s},
                         {len[j], g.theta / half_pi}});
    profiles.push_back(std::move(profile));
  }
  Mesh mesh;
  bands(mesh, profiles, Pattern::One);
  mirror_complete(mesh);
  return mesh;
}

Mesh make_top_corner(const Dims& a, const std::vector<Angle>& an, const Line& ceiling, const Line& top) {
  const std::vector<double> len = running_length(top);
  std::vector<Profile> profiles;
  for (std::size_t j = 0; j < ceiling.size(); ++j) {
    const P2 c = ceiling[j];
    check_radius(c, top[j], a.rt, "assertion failed: ((p2 - p1).len() - arena.top_radius).abs() < EPS");
    // Each profile runs from the ceiling rim at y = h (angle 0) down to the wall top at y = h -
    // rt.
    const P2 t = direction(c, top[j]);
    Profile profile;
    for (const Angle& g : an)
      profile.push_back(
          {{c.x + t.x * a.rt * g.s, a.h - a.rt + a.rt * g.c, c.y + t.y * a.rt * g.s}, {len[j], g.theta / half_pi}});
    profiles.push_back(std::move(profile));
  }
  Mesh mesh;
  // This surface faces down where the bottom corner faces up, so it uses the opposite winding to
  // Pattern::One.
  bands(mesh, profiles, Pattern::Two);
  mirror_complete(mesh);
  return mesh;
}

Mesh make_ceiling(const Dims& a, const Line& line) {
  const Vertex centre{{0.0, a.h, 0.0}, {0.0, 0.0}};
  // A fan from the centre above the origin to each rim point covers the quarter. Its uv is plan
  // (z, x), as on the ground.
  const auto rim = [&](std::size_t j) { return Vertex{{line[j].x, a.h, line[j].y}, {line[j].y, line[j].x}}; };
  Mesh mesh;
  for (std::size_t j = 0; j + 1 < line.size(); ++j) mesh.insert(mesh.end(), {centre, rim(j), rim(j + 1)});
  mirror_complete(mesh);
  return mesh;
}

Mesh make_wall(const Dims& a, const Line& top, const Line& foot, const Line& edge) {
  const std::vector<double> len = running_length(top);
  const std::size_t stations = top.size() - 1;  // every point of the wall-top line but the last
  const auto upper = [&](std::size_t j) {
    // The y term simplifies to h - rt. v is the height above the wall foot.
    return Vertex{{top[j].x, a.rb + ((a.h - a.rt) - a.rb), top[j].y}, {len[j], (a.h - a.rb) - a.rt}};
  };
  const auto lower = [&](std::size_t j) { return Vertex{{foot[j].x, a.rb, foot[j].y}, {len[j], 0.0}}; };
  Mesh mesh;
  // Bands cover only the side wall and corner arc, stations 0 to n + 1, where wall_top and
  // wall_foot hold the same plan points. The foot's later goal points are not read here.
  for (std::size_t j = 0; j + 1 < stations; ++j)
    mesh.insert(mesh.end(), {upper(j), lower(j), upper(j + 1), lower(j), lower(j + 1), upper(j + 1)});

  // The end wall: a fan from the top of its corner end round the goal mouth to x = 0.
  const std::size_t last = stations - 1;
  // The x of the corner arc's last station, where the end wall starts. End-wall u continues the
  // side wall's running length by the distance moved in from this x.
  const double corner_x = a.w / 2 - a.rc;
  // Rim order: the end wall's foot at the corner, then the mouth edge from the post foot over the
  // top to x = 0, then the wall top at x = 0. Each fan triangle joins the apex at the corner top
  // to one rim step.
  std::vector<Vertex> rim{lower(last)};
  for (const P2& e : edge) rim.push_back({{e.x, e.y, a.d / 2}, {(corner_x - e.x) + len[last], e.y - a.rb}});
  rim.push_back({{0.0, a.h - a.rt, a.d / 2}, {corner_x + len[last], (a.h - a.rt) - a.rb}});
  const Vertex apex = upper(last);
  for (std::size_t k = 0; k + 1 < rim.size(); ++k) mesh.insert(mesh.end(), {apex, rim[k], rim[k + 1]});
  mirror_complete(mesh);
  return mesh;
}

// Each profile rises from the foot at y = rb straight up to the start of the top rounding, rgt out
// from the ceiling edge at y = gh - rgt. It then rounds up to the ceiling edge at y = gh.
Mesh make_goal_wall(const Dims& a, const std::vector<Angle>& an, const Line& foot, const Line& ceiling_edge) {
  const std::vector<double> len = running_length(foot);
  std::vector<Profile> profiles;
  for (std::size_t j = 0; j < foot.size(); ++j) {
    const P2 f = foot[j];
    const P2 c = ceiling_edge[j];
    const P2 g = direction(c, f);
    Profile profile{{{f.x, a.rb, f.y}, {len[j], 0.0}}};
    for (const Angle& t : an) {
      const double y = a.gh - a.rgt + a.rgt * t.s;
      profile.push_back({{c.x + g.x * a.rgt * t.c, y, c.y + g.y * a.rgt * t.c}, {len[j], y - a.rb}});
    }
    profiles.push_back(std::move(profile));
  }
  // Built this way the bands face out of the goal; reversing turns them inwards.
  Mesh outward;
  bands(outward, profiles, Pattern::Three);
  // Reversing the whole list flips every triangle. The mirrored half is appended in forward order
  // because the x reflection already flips winding.
  Mesh mesh(outward.rbegin(), outward.rend());
  mesh.reserve(2 * outward.size());
  for (const Vertex& v : outward) mesh.push_back(mirrored_x(v));
  return mesh;
}

// A flat rectangle at y = gh across the full goal width, so it needs no mirroring. It runs from
// zf, behind the mouth rounding, to zb, before the back rounding, and its uv spans the width (u)
// and depth (v).
Mesh make_goal_ceiling(const Dims& a) {
  const double x = a.gw / 2 - a.rgt;
  const double zb = a.d / 2 + a.gd - a.rgt;
  const double zf = a.d / 2 + a.rgs;
  const double u = 2 * (a.gw / 2 - a.rgt);
  const double v = (a.gd - a.rgt) - a.rgs;
  const Vertex c0{{-x, a.gh, zb}, {0.0, 0.0}};
  const Vertex c1{{x, a.gh, zb}, {u, 0.0}};
  const Vertex c2{{x, a.gh, zf}, {u, v}};
  const Vertex c3{{-x, a.gh, zf}, {0.0, v}};
  return {c1, c0, c2, c2, c0, c3};
}

}  // namespace

std::vector<double> corner_angles(std::uint32_t segments) {
  std::vector<double> result;
  result.reserve(std::size_t{segments} + 1);
  const double n = segments;
  // Example: segments = 2 gives 0, π/4, π/2.
  for (std::uint32_t i = 0; i <= segments; ++i) result.push_back((i * std::numbers::pi / n) / 2);
  return result;
}

// Each pair of outlines is checked for equal length before anything indexes them together. The
// mouth edge is built before make_wall, which reuses it.
ArenaMeshes ArenaMeshes::generate(const rovanta_model::client_view::Arena& arena, std::uint32_t segments) {
  const Dims a = dims_of(arena);
  const std::vector<Angle> an = angles(segments);
  Outlines o;
  ArenaMeshes meshes;

  o.floor = floor_line(a, an);
  o.wall_foot = wall_foot_line(a, an);
  check_paired(o.floor, o.wall_foot);
  o.ceiling = ceiling_line(a, an);
  o.wall_top = wall_top_line(a, an);
  check_paired(o.ceiling, o.wall_top);
  meshes.ground = make_ground(o.floor);
  meshes.bottom_corner = make_bottom_corner(a, an, o.floor, o.wall_foot);

  o.goal_opening = goal_opening_line(a, an);
  o.mouth_edge = mouth_edge_line(a, an);
  check_paired(o.goal_opening, o.mouth_edge);
  meshes.goal_outline = make_goal_outline(a, an, o.goal_opening, o.mouth_edge);
  meshes.top_corner = make_top_corner(a, an, o.ceiling, o.wall_top);
  meshes.ceiling = make_ceiling(a, o.ceiling);
  meshes.wall = make_wall(a, o.wall_top, o.wall_foot, o.mouth_edge);

  o.goal_wall_foot = goal_wall_foot_line(a, an);
  o.goal_ceiling = goal_ceiling_line(a, an);
  check_paired(o.goal_wall_foot, o.goal_ceiling);
  meshes.goal_wall = make_goal_wall(a, an, o.goal_wall_foot, o.goal_ceiling);
  meshes.goal_ceiling = make_goal_ceiling(a);
  return meshes;
}

// Negating z reflects the mesh as negating x does, so walking each list backwards restores the
// winding, with uv unchanged. The returned lists follow the declared member order.
ArenaMeshes ArenaMeshes::reversed(const ArenaMeshes& meshes) {
  const auto mirror = [](const Mesh& mesh) {
    Mesh out;
    out.reserve(mesh.size());
    for (auto it = mesh.rbegin(); it != mesh.rend(); ++it)
      out.push_back({{it->position.x, it->position.y, -it->position.z}, it->uv});
    return out;
  };
  return {mirror(meshes.ground),    mirror(meshes.bottom_corner), mirror(meshes.goal_outline),
          mirror(meshes.top_corner), mirror(meshes.ceiling),       mirror(meshes.wall),
          mirror(meshes.goal_wall),  mirror(meshes.goal_ceiling)};
}

}  // namespace rovanta_abstract_renderer::arena
