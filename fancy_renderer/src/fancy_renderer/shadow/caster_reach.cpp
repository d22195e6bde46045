#include "fancy_renderer/shadow/caster_reach.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rovanta_fancy_renderer {

namespace {

// Texels beyond the bounds worked out here: the GPU computes the mapping in
// single precision with an approximated pow, and snaps vertices to sub-texels.
constexpr double margin_texels = 4.0;

// The warp of one coordinate t whose partner coordinate has magnitude c:
// t * |(t, c)|^-0.6. Rising in t for every c; its size falls as c grows.
double warped(double t, double c) {
  const double l2 = t * t + c * c;
  return l2 > 0.0 ? t * std::pow(l2, -0.3) : 0.0;
}

struct Interval {
  double low;
  double high;

  double nearest_to_zero() const { return low <= 0.0 && high >= 0.0 ? 0.0 : std::min(std::abs(low), std::abs(high)); }
  double farthest_from_zero() const { return std::max(std::abs(low), std::abs(high)); }
};

// The exact range of the warped coordinate over the box `own` x `other`.
Interval warp(const Interval& own, const Interval& other) {
  const double near = other.nearest_to_zero();
  const double far = other.farthest_from_zero();
  return {warped(own.low, own.low <= 0.0 ? near : far), warped(own.high, own.high >= 0.0 ? near : far)};
}

// Map coordinates in [-1, 1] to texels, grown by the margin, within the map.
std::pair<std::uint64_t, std::uint64_t> texels(const Interval& i, std::uint64_t side) {
  const double n = static_cast<double>(side);
  const double low = std::clamp(std::floor((i.low * 0.5 + 0.5) * n - margin_texels), 0.0, n);
  const double high = std::clamp(std::ceil((i.high * 0.5 + 0.5) * n + margin_texels), 0.0, n);
  return {static_cast<std::uint64_t>(low), static_cast<std::uint64_t>(std::max(low, high))};
}

bool finite(const Box3& b) {
  for (double v : {b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z}) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

}  // namespace

Box3 box_of(std::span<const vistrel::obj::Vertex> vertices) {
  if (vertices.empty()) return {};
  constexpr double inf = std::numeric_limits<double>::infinity();
  Box3 b{{inf, inf, inf}, {-inf, -inf, -inf}};
  for (const auto& v : vertices) {
    b.min = {std::min(b.min.x, double(v.a_v.x)), std::min(b.min.y, double(v.a_v.y)), std::min(b.min.z, double(v.a_v.z))};
    b.max = {std::max(b.max.x, double(v.a_v.x)), std::max(b.max.y, double(v.a_v.y)), std::max(b.max.z, double(v.a_v.z))};
  }
  return b;
}

Box3 united(const Box3& a, const Box3& b) {
  return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
          {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
}

Box3 placed_box(const Box3& local, const geom::Mat4<float>& m, float scale, geom::Vec3<float> offset) {
  const double s = scale;
  const geom::Vec3<double> low{local.min.x * s, local.min.y * s, local.min.z * s};
  const geom::Vec3<double> high{local.max.x * s, local.max.y * s, local.max.z * s};
  const geom::Vec3<double> centre{(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
  // Half extents are taken by size: a negative scale swaps the corners.
  const geom::Vec3<double> half{std::abs(high.x - low.x) / 2, std::abs(high.y - low.y) / 2, std::abs(high.z - low.z) / 2};
  const double o[3] = {offset.x, offset.y, offset.z};
  double lo[3], hi[3];
  for (std::size_t row = 0; row < 3; ++row) {
    auto at = [&](std::size_t col) { return double(m.m[col * 4 + row]); };
    const double c = at(0) * centre.x + at(1) * centre.y + at(2) * centre.z + at(3) + o[row];
    const double h = std::abs(at(0)) * half.x + std::abs(at(1)) * half.y + std::abs(at(2)) * half.z;
    lo[row] = c - h;
    hi[row] = c + h;
  }
  return {{lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]}};
}

TexelRect map_reach(const Box3& world, const MapMapping& mapping) {
  const TexelRect whole{{0, 0}, {mapping.side, mapping.side}};
  if (!finite(world) || !(mapping.coverage > 0.0f)) return whole;
  // Along the light onto the ground: g = (x - y, z + 2y), less the centre, over the coverage.
  const double k = mapping.coverage;
  Interval x{(world.min.x - world.max.y - mapping.center.x) / k, (world.max.x - world.min.y - mapping.center.x) / k};
  Interval y{(world.min.z + 2 * world.min.y - mapping.center.y) / k, (world.max.z + 2 * world.max.y - mapping.center.y) / k};
  if (mapping.warp) {
    const Interval wx = warp(x, y);
    const Interval wy = warp(y, x);
    x = wx;
    y = wy;
  }
  const auto [x0, x1] = texels(x, mapping.side);
  const auto [y0, y1] = texels(y, mapping.side);
  return {{x0, y0}, {x1, y1}};
}

bool is_empty(const TexelRect& r) {
  return r.top_right.x <= r.bottom_left.x || r.top_right.y <= r.bottom_left.y;
}

TexelRect united(const TexelRect& a, const TexelRect& b) {
  if (is_empty(a)) return b;
  if (is_empty(b)) return a;
  return {{std::min(a.bottom_left.x, b.bottom_left.x), std::min(a.bottom_left.y, b.bottom_left.y)},
          {std::max(a.top_right.x, b.top_right.x), std::max(a.top_right.y, b.top_right.y)}};
}

}  // namespace rovanta_fancy_renderer
