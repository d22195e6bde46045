#include "model/distance_and_normal.hpp"

#include "model/constants.hpp"
#include "prelude/prelude.hpp"

#include <algorithm>
#include <cmath>

namespace rovanta_model {
namespace {

using V3 = geom::Vec3<double>;
using constants::eps;

// The nearest surface so far. Its normal is kept as a direction and the
// length to divide it by, and divided out once at the end: a sphere that is
// passed over later costs no divisions.
struct Nearest {
  double distance;
  V3 direction;
  double length;

  // A direction divided by 1 is the direction itself: planes skip the division.
  DistanceAndNormal normal() const { return {distance, length == 1.0 ? direction : direction / length}; }
};

// Keeps the nearer surface; on a tie (or NaN) the later one wins, as with
// prelude::min (result, candidate). Written out because it runs up to twenty
// times per body per micro-tick.
inline void consider(Nearest& result, double distance, const V3& direction, double length) {
  if (!(result.distance < distance)) result = {distance, direction, length};
}

inline void consider_plane(Nearest& result, V3 p, V3 point_on_plane, V3 normal) {
  consider(result, geom::dot(p - point_on_plane, normal), normal, 1.0);
}

// The arena is inside this sphere.
inline void consider_inner_sphere(Nearest& result, V3 p, V3 centre, double radius) {
  const V3 towards = centre - p;
  const double length = towards.len();
  consider(result, radius - length, towards, length);
}

// The arena is outside this sphere.
inline void consider_outer_sphere(Nearest& result, V3 p, V3 centre, double radius) {
  const V3 away = p - centre;
  const double length = away.len();
  consider(result, length - radius, away, length);
}

inline double len2(double x, double y) { return std::sqrt(x * x + y * y); }

using distance_field::mirrored;
using distance_field::open_floor_margin;
using distance_field::over_open_floor;
using distance_field::walls_beyond;

// What a region of the mirrored quadrant tells about a test of the full
// computation: nothing (the test is made), or its outcome at every point of
// the region. A region only ever skips a test whose outcome it proves, so the
// surfaces are considered in the same order, with the same comparisons and
// ties, as everywhere else.
enum class Known { test, yes, no };

constexpr Known negated(Known known) {
  return known == Known::yes ? Known::no : known == Known::no ? Known::yes : Known::test;
}

template <Known known, typename Test>
[[gnu::always_inline]] inline bool holds(const Test& test) {
  if constexpr (known == Known::yes) {
    return true;
  } else if constexpr (known == Known::no) {
    return false;
  } else {
    return test();
  }
}

// The tests a region decides, by the surfaces they open. Each region below
// proves its outcomes with a margin of 1e-3, a hundred times eps, which no
// rounding of arena lengths up to max_arena_length comes near.
struct Region {
  // The body is on the open floor and the ground alone is the answer.
  Known ground_alone = Known::test;
  // Past the goal line (z + eps >= d2 + gsr and its variants): the goal's
  // inside surfaces, not the goal mouth's outer edges.
  Known in_goal = Known::test;
  // Within the floor's radius of the goal's back wall.
  Known at_goal_back = Known::test;
  // Within the vertical arena corner's square.
  Known in_corner = Known::test;
  // The end wall around the goal mouth.
  Known end_wall = Known::test;
  // Above the goal mouth's top corners' centres.
  Known above_goal_top = Known::test;
};

// Every test made: `to_arena`'s own computation.
constexpr Region everywhere{};
// The regions of the tick's callers, who have already found that the ground
// alone does not decide it. On the field side of the goal line (z <= d2 - 1e-3)
// no goal inside surface is in reach (its tests need z beyond d2 + gsr, the
// back corners z beyond d2 + gd - br >= d2); beyond it (z >= d2 + gsr + 1e-3)
// the goal mouth's outer edges are not.
constexpr Region near_a_surface{.ground_alone = Known::no};
constexpr Region on_the_field{.ground_alone = Known::no, .in_goal = Known::no, .at_goal_back = Known::no};
// Clear of the vertical corner's square in x or z.
constexpr Region on_the_field_beside_the_corner{
    .ground_alone = Known::no, .in_goal = Known::no, .at_goal_back = Known::no, .in_corner = Known::no};
constexpr Region in_the_goal{.ground_alone = Known::no, .in_goal = Known::yes};
// Inside the goal below its mouth's top corners (y <= gh - gtr - 1e-3) and
// within its posts (x <= gw2 + gsr - 1e-3): the end wall around the mouth is
// out of reach (each of its three tests needs the point beyond one of these),
// and so are the goal's top corners.
constexpr Region low_in_the_goal{
    .ground_alone = Known::no, .in_goal = Known::yes, .end_wall = Known::no, .above_goal_top = Known::no};

// Where a vertical arena corner of radius cr meets a horizontal edge of radius
// r whose centres run at height cy: an inner sphere of radius r on the circle
// of radius cr - r around the corner's axis.
template <Region region>
[[gnu::always_inline]] inline void consider_corner_edge(Nearest& result, V3 p, double w2, double d2, double cr,
                                                       double r, double cy) {
  const double x = p.x;
  const double z = p.z;
  if (!holds<region.in_corner>([&] { return x > (w2 - cr) + eps && z > (d2 - cr) + eps; })) return;
  const double cx = w2 - cr;
  const double cz = d2 - cr;
  const double vx = x - cx;
  const double vz = z - cz;
  const double l = len2(vx, vz);
  if (l > (cr - r) + eps) {
    const double o2x = cx + (vx / l) * (cr - r);
    const double o2z = cz + (vz / l) * (cr - r);
    consider_inner_sphere(result, p, {o2x, cy, o2z}, r);
  }
}

// The guards below are written in the exact form in which the comparison is
// made: x + eps >= a is not the same as x >= a - eps in floating point.
template <Region region>
[[gnu::always_inline]] inline DistanceAndNormal to_mirrored_arena(const client_view::Arena& a, V3 p) {
  const double x = p.x;
  const double y = p.y;
  const double z = p.z;
  const double w2 = a.width / 2.0;
  const double d2 = a.depth / 2.0;
  const double gw2 = a.goal_width / 2.0;
  const double br = a.bottom_radius;
  const double tr = a.top_radius;
  const double cr = a.corner_radius;
  const double gtr = a.goal_top_radius;
  const double gh = a.goal_height;
  const double gd = a.goal_depth;
  const double gsr = a.goal_side_radius;

  // Ground, ceiling, side wall, goal back wall.
  const V3 up{0, 1, 0};
  Nearest result{distance_field::ground_distance(x, y, z), up, 1.0};
  // A body on the open floor: every other surface is clearly farther than the
  // ground, so the ground is the answer the full computation would give.
  if (holds<region.ground_alone>([&] { return over_open_floor(a, x, y, z) && walls_beyond(a, x, y, z, y); })) {
    return {result.distance, up};
  }
  consider_plane(result, p, {0, a.height, 0}, {0, -1, 0});
  consider_plane(result, p, {w2, 0, 0}, {-1, 0, 0});
  consider_plane(result, p, {0, 0, d2 + gd}, {0, 0, -1});

  // End wall around the goal mouth.
  if (holds<region.end_wall>([&] {
        const double vx = x - (gw2 - gtr);
        const double vy = y - (gh - gtr);
        return x + eps >= gw2 + gsr || y + eps >= gh + gsr ||
               (vx > eps && vy > eps && len2(vx, vy) + eps >= gtr + gsr);
      })) {
    consider_plane(result, p, {0, 0, d2}, {0, 0, -1});
  }

  // Inside the goal: its side wall and ceiling.
  if (holds<region.in_goal>([&] { return z + eps >= d2 + gsr; })) {
    consider_plane(result, p, {gw2, 0, 0}, {-1, 0, 0});
    consider_plane(result, p, {0, gh, 0}, {0, -1, 0});
  }

  // Goal back corners (rounded with the floor's radius, which equals the goal's
  // top radius in every arena that passes the check).
  if (holds<region.at_goal_back>([&] { return z > (d2 + gd - br) + eps; })) {
    consider_inner_sphere(
        result, p, {prelude::clamp(x, br - gw2, gw2 - br), prelude::clamp(y, br, gh - gtr), d2 + gd - br}, br);
  }

  // Vertical arena corner.
  if (holds<region.in_corner>([&] { return x > (w2 - cr) + eps && z > (d2 - cr) + eps; })) {
    consider_inner_sphere(result, p, {w2 - cr, y, d2 - cr}, cr);
  }

  // Rounded outer edge of the goal mouth, on the field side. Each of its
  // surfaces lies beyond the end wall's plane, at least d2 - z away: when that
  // is clearly farther than the nearest surface so far, none of them can win.
  if (holds<negated(region.in_goal)>([&] { return d2 + gsr > z + eps; }) && !((d2 - z) - 1e-3 > result.distance)) {
    if (gw2 + gsr > x + eps) consider_outer_sphere(result, p, {gw2 + gsr, y, d2 + gsr}, gsr);
    if (gh + gsr > y + eps) consider_outer_sphere(result, p, {x, gh + gsr, d2 + gsr}, gsr);
    const double ox = gw2 - gtr;
    const double oy = gh - gtr;
    const double vx = x - ox;
    const double vy = y - oy;
    if (vx > eps && vy > eps) {
      const double l = len2(vx, vy);
      const double o2x = ox + (vx / l) * (gtr + gsr);
      const double o2y = oy + (vy / l) * (gtr + gsr);
      consider_outer_sphere(result, p, {o2x, o2y, d2 + gsr}, gsr);
    }
  }

  // Goal inside top corners.
  if (holds<region.in_goal>([&] { return z > (d2 + gsr) + eps; }) &&
      holds<region.above_goal_top>([&] { return y > (gh - gtr) + eps; })) {
    if (x > (gw2 - gtr) + eps) consider_inner_sphere(result, p, {gw2 - gtr, gh - gtr, z}, gtr);
    if (z > (d2 + gd - gtr) + eps) consider_inner_sphere(result, p, {x, gh - gtr, d2 + gd - gtr}, gtr);
  }

  // Bottom corners: inner spheres of the floor's radius centred at height br.
  if (br > y + eps) {
    if (x > (w2 - br) + eps) consider_inner_sphere(result, p, {w2 - br, br, z}, br);
    if (z > (d2 - br) + eps && x + eps >= gw2 + gsr) consider_inner_sphere(result, p, {x, br, d2 - br}, br);
    if (holds<region.at_goal_back>([&] { return z > (d2 + gd - br) + eps; })) {
      consider_inner_sphere(result, p, {x, br, d2 + gd - br}, br);
    }
    {
      // The bottom edge around the goal post.
      const double ox = gw2 + gsr;
      const double oz = d2 + gsr;
      const double vx = x - ox;
      const double vz = z - oz;
      // The squared length already shows most points out of its reach.
      const double reach = gsr + br;
      if (vx + eps < 0 && holds<negated(region.in_goal)>([&] { return vz + eps < 0; }) &&
          !(vx * vx + vz * vz > reach * reach * 1.000001)) {
        const double l = len2(vx, vz);
        if (l + eps < gsr + br) {
          const double o2x = ox + (vx / l) * (gsr + br);
          const double o2z = oz + (vz / l) * (gsr + br);
          consider_inner_sphere(result, p, {o2x, br, o2z}, br);
        }
      }
    }
    // The goal floor edge.
    if (holds<region.in_goal>([&] { return z + eps >= d2 + gsr; }) && x > (gw2 - br) + eps) {
      consider_inner_sphere(result, p, {gw2 - br, br, z}, br);
    }
    consider_corner_edge<region>(result, p, w2, d2, cr, br, br);
  }

  // Ceiling corners: inner spheres of the top radius centred at height - tr.
  if (y > (a.height - tr) + eps) {
    const double cy = a.height - tr;
    if (x > (w2 - tr) + eps) consider_inner_sphere(result, p, {w2 - tr, cy, z}, tr);
    if (z > (d2 - tr) + eps) consider_inner_sphere(result, p, {x, cy, d2 - tr}, tr);
    consider_corner_edge<region>(result, p, w2, d2, cr, tr, cy);
  }
  return result.normal();
}

// One region's computation, a function of its own: each region's surfaces get
// the registers to themselves.
template <Region region>
[[gnu::noinline]] void near_surfaces_in(const client_view::Arena& arena, double x, double y, double z,
                                        std::uint64_t flip_x, std::uint64_t flip_z, DistanceAndNormal& out) {
  const DistanceAndNormal result = to_mirrored_arena<region>(arena, {x, y, z});
  out.distance = result.distance;
  out.normal = {mirrored(result.normal.x, flip_x), result.normal.y, mirrored(result.normal.z, flip_z)};
}

}  // namespace

void distance_field::near_surfaces(const client_view::Arena& arena, double x, double y, double z,
                                   DistanceAndNormal& out) {
  constexpr double margin = open_floor_margin;
  const std::uint64_t flip_x = mirror_mask(x);
  const std::uint64_t flip_z = mirror_mask(z);
  x = mirrored(x, flip_x);
  z = mirrored(z, flip_z);
  const double w2 = arena.width / 2.0;
  const double d2 = arena.depth / 2.0;
  const double gsr = arena.goal_side_radius;
  if (z <= d2 - margin) {
    if (x <= (w2 - arena.corner_radius) - margin || z <= (d2 - arena.corner_radius) - margin) {
      return near_surfaces_in<on_the_field_beside_the_corner>(arena, x, y, z, flip_x, flip_z, out);
    }
    return near_surfaces_in<on_the_field>(arena, x, y, z, flip_x, flip_z, out);
  }
  if (z >= (d2 + gsr) + margin) {
    const double gw2 = arena.goal_width / 2.0;
    if (x <= (gw2 + gsr) - margin && y <= (arena.goal_height - arena.goal_top_radius) - margin) {
      return near_surfaces_in<low_in_the_goal>(arena, x, y, z, flip_x, flip_z, out);
    }
    return near_surfaces_in<in_the_goal>(arena, x, y, z, flip_x, flip_z, out);
  }
  return near_surfaces_in<near_a_surface>(arena, x, y, z, flip_x, flip_z, out);
}

DistanceAndNormal DistanceAndNormal::to_arena(const client_view::Arena& arena, geom::Vec3<double> point) {
  // The field is symmetric in x and z: work in the positive quadrant.
  const bool flip_x = point.x < 0;
  const bool flip_z = point.z < 0;
  if (flip_x) point.x = -point.x;
  if (flip_z) point.z = -point.z;
  DistanceAndNormal result = to_mirrored_arena<everywhere>(arena, point);
  if (flip_x) result.normal.x = -result.normal.x;
  if (flip_z) result.normal.z = -result.normal.z;
  return result;
}

}  // namespace rovanta_model
