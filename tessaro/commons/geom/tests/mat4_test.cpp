/*
 * Tests Mat4<double> through its factories. It checks that from_rows takes rows as written while m
 * stores columns, that inverse falls back to identity on singular input, and the perspective
 * elements and depth mapping. It also checks that axis, axis-angle and quaternion rotations agree,
 * and the order in which a product applies its operands.
 */
#include "geom/mat4.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using M = geom::Mat4<double>;
using V4 = geom::Vec4<double>;
using V3 = geom::Vec3<double>;

using std::numbers::pi;

// Compares the 16 stored elements one by one, so a failure names the element index.
void expect_near(const M& a, const M& b, double tolerance) {
  for (int n = 0; n < 16; ++n) EXPECT_NEAR(a.m[n], b.m[n], tolerance) << "element " << n;
}

TEST(Mat4, RowsReadLikeThePaperAndStoreColumnMajor) {
  // The translation in the last column lands at m[12..14], so storage is column-major. at(1, 3)
  // reads row 1, column 3; row 4 is out of range and throws.
  const M t = M::from_rows({{{1, 0, 0, 1}, {0, 1, 0, 2}, {0, 0, 1, 3}, {0, 0, 0, 1}}});
  EXPECT_EQ(t, M::translate({1, 2, 3}));
  EXPECT_EQ(t.m[12], 1.0);
  EXPECT_EQ(t.m[13], 2.0);
  EXPECT_EQ(t.m[14], 3.0);
  EXPECT_EQ(t.at(1, 3), 2.0);
  EXPECT_THROW((void)t.at(4, 0), std::out_of_range);
  EXPECT_EQ((t * V4{1, 1, 1, 1}), (V4{2, 3, 4, 1}));
}

TEST(Mat4, InverseFallsBackToIdentityWhenSingular) {
  struct Case {
    const char* name;
    M matrix;
    M expected;
  };
  // The singular inputs (all zero, zero scale) expect identity. The invertible ones expect exact
  // inverses, e.g. scale 4 gives 0.25 on the diagonal with the last element kept at 1.
  const Case cases[] = {
      {"all zero", M{}, M::identity()},
      {"zero scale", M::scale_uniform(0), M::identity()},
      {"translation", M::translate({1, 2, 3}), M::translate({-1, -2, -3})},
      {"scale", M::scale_uniform(4), M::from_rows({{{0.25, 0, 0, 0}, {0, 0.25, 0, 0}, {0, 0, 0.25, 0}, {0, 0, 0, 1}}})},
  };
  for (const Case& c : cases) EXPECT_EQ(c.matrix.inverse(), c.expected) << c.name;

  // A matrix with no special structure; both products are compared with a tolerance because the
  // inverse is rounded.
  const M general = M::from_rows({{{2, 1, 0, 3}, {0, 1, 4, -1}, {1, -3, 1, 2}, {0.5, 0, 7, 1}}});
  expect_near(general * general.inverse(), M::identity(), 1e-14);
  expect_near(general.inverse() * general, M::identity(), 1e-14);
}

TEST(Mat4, PerspectiveElements) {
  // With fov pi/2, aspect 1, near 1, far 3: m[0] = m[5] = 1/tan(pi/4) = 1, m[10] = (3+1)/(1−3) =
  // −2, m[14] = 2·3·1/(1−3) = −3, and m[11] = −1 copies −z into w.
  const M p = M::perspective(pi / 2, 1, 1, 3);
  EXPECT_NEAR(p.m[0], 1.0, 1e-15);
  EXPECT_NEAR(p.m[5], 1.0, 1e-15);
  EXPECT_EQ(p.m[8], 0.0);
  EXPECT_EQ(p.m[10], -2.0);
  EXPECT_EQ(p.m[11], -1.0);
  EXPECT_EQ(p.m[14], -3.0);
  EXPECT_EQ(p.m[15], 0.0);
  // The near plane maps to clip depth -1, the far plane to +1.
  const V4 near = p * V4{0, 0, -1, 1};
  // z = −3 gives clip z = 6 − 3 = 3 and w = 3, so depth 1. Near z = −1 gives 2 − 3 = −1 over w =
  // 1.
  const V4 far = p * V4{0, 0, -3, 1};
  EXPECT_EQ(near.z / near.w, -1.0);
  EXPECT_EQ(far.z / far.w, 1.0);
}

TEST(Mat4, RotationsAgree) {
  // x is compared with a tolerance because cos(pi/2) in double is tiny but not zero.
  const V4 r = M::rotate_z(pi / 2) * V4{1, 0, 0, 1};
  EXPECT_NEAR(r.x, 0.0, 1e-15);
  EXPECT_EQ(r.y, 1.0);
  EXPECT_EQ(r.z, 0.0);
  EXPECT_EQ(r.w, 1.0);

  struct Case {
    V3 axis;
    M single;
  };
  const double a = 0.83;
  const Case cases[] = {{{1, 0, 0}, M::rotate_x(a)}, {{0, 1, 0}, M::rotate_y(a)}, {{0, 0, 1}, M::rotate_z(a)}};
  for (const Case& c : cases) {
    expect_near(M::rotate(c.axis, a), c.single, 1e-15);
    expect_near(M::from_quat(geom::Quat<double>::from_axis_angle(c.axis, a)), c.single, 1e-15);
  }
  // from_axis_angle keeps the axis length, so the axis is normalised to get a pure rotation.
  const V3 axis = V3{1, -2, 0.5}.normalize();
  expect_near(M::from_quat(geom::Quat<double>::from_axis_angle(axis, a)), M::rotate(axis, a), 1e-15);
  // The matrix of a product of quaternions is the product of their matrices.
  const auto p = geom::Quat<double>::from_axis_angle({0, 0, 1}, 0.4);
  const auto q = geom::Quat<double>::from_axis_angle(axis, -1.1);
  expect_near(M::from_quat(p * q), M::from_quat(p) * M::from_quat(q), 1e-15);
}

TEST(Mat4, ProductAppliesTheRightOperandFirst) {
  const M moved_then_turned = M::rotate_z(pi / 2) * M::translate({1, 0, 0});
  // Translate first: (1,0,0) moves to (2,0,0), then the quarter turn gives (0,2,0).
  const V4 v = moved_then_turned * V4{1, 0, 0, 1};
  EXPECT_NEAR(v.x, 0.0, 1e-15);
  EXPECT_EQ(v.y, 2.0);
  // The orts act as columns: (1,2,3) → 1·(0,1,0) + 2·(−1,0,0) + 3·(0,0,1) = (−2,1,3).
  EXPECT_EQ((M::from_orts({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}) * V4{1, 2, 3, 1}), (V4{-2, 1, 3, 1}));
  // Accumulated from +0: an all negative-zero product entry comes out as +0.
  EXPECT_FALSE(std::signbit((M::scale_uniform(-0.0) * M::identity()).m[0]));
}

}  // namespace
