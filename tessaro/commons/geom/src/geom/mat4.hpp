#pragma once
// 4x4 matrix for every camera, model and projection transform. Sixteen values in
// column-major order (element col * 4 + row), the layout the GL takes without
// transposition; it applies to column vectors, M * v.
#include "geom/quat.hpp"
#include "geom/vec3.hpp"
#include "geom/vec4.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace geom {

template <typename T>
struct Mat4 {
  std::array<T, 16> m;

  constexpr bool operator==(const Mat4&) const = default;

  // rows[r][c] is the entry in row r, column c: the argument reads like the
  // matrix on paper and is stored transposed.
  static constexpr Mat4 from_rows(const std::array<std::array<T, 4>, 4>& rows) {
    Mat4 result{};
    for (std::size_t r = 0; r < 4; ++r)
      for (std::size_t c = 0; c < 4; ++c) result.m[c * 4 + r] = rows[r][c];
    return result;
  }

  static constexpr Mat4 from_columns(const Vec4<T>& c0, const Vec4<T>& c1, const Vec4<T>& c2, const Vec4<T>& c3) {
    return {{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w}};
  }

  static constexpr Mat4 identity() { return scale_uniform(T(1)); }

  // Diagonal (k, k, k, 1).
  static constexpr Mat4 scale_uniform(T k) {
    const T o = T(0);
    return {{k, o, o, o, o, k, o, o, o, o, k, o, o, o, o, T(1)}};
  }

  static constexpr Mat4 translate(const Vec3<T>& v) {
    Mat4 result = identity();
    result.m[12] = v.x;
    result.m[13] = v.y;
    result.m[14] = v.z;
    return result;
  }

  // y' = cs*y - sn*z, z' = sn*y + cs*z
  static Mat4 rotate_x(T angle) {
    const T cs = std::cos(angle), sn = std::sin(angle);
    Mat4 result = identity();
    result.m[5] = cs;
    result.m[6] = sn;
    result.m[9] = -sn;
    result.m[10] = cs;
    return result;
  }

  // x' = cs*x + sn*z, z' = -sn*x + cs*z
  static Mat4 rotate_y(T angle) {
    const T cs = std::cos(angle), sn = std::sin(angle);
    Mat4 result = identity();
    result.m[0] = cs;
    result.m[2] = -sn;
    result.m[8] = sn;
    result.m[10] = cs;
    return result;
  }

  // x' = cs*x - sn*y, y' = sn*x + cs*y
  static Mat4 rotate_z(T angle) {
    const T cs = std::cos(angle), sn = std::sin(angle);
    Mat4 result = identity();
    result.m[0] = cs;
    result.m[1] = sn;
    result.m[4] = -sn;
    result.m[5] = cs;
    return result;
  }

  // Counter-clockwise looking against the axis; the axis is used as given, so
  // callers pass unit vectors.
  static Mat4 rotate(const Vec3<T>& axis, T angle) {
    const T x = axis.x, y = axis.y, z = axis.z;
    const T cs = std::cos(angle), sn = std::sin(angle);
    const T t = T(1) - cs;
    const T o = T(0);
    return {{
        cs + x * x * t, x * y * t + z * sn, x * z * t - y * sn, o,  //
        x * y * t - z * sn, cs + y * y * t, y * z * t + x * sn, o,  //
        x * z * t + y * sn, y * z * t - x * sn, cs + z * z * t, o,  //
        o, o, o, T(1),
    }};
  }

  // The basis whose axes are the three given vectors.
  static constexpr Mat4 from_orts(const Vec3<T>& x, const Vec3<T>& y, const Vec3<T>& z) {
    const T o = T(0);
    return from_columns(x.extend(o), y.extend(o), z.extend(o), {o, o, o, T(1)});
  }

  // fov is the full vertical angle in radians; eye space looks down -z and clip
  // depth runs from -1 at near to +1 at far.
  static Mat4 perspective(T fov, T aspect, T near, T far) {
    const T ymax = near * std::tan(fov * T(0.5));
    const T xmax = ymax * aspect;
    Mat4 result{};
    result.m[0] = T(2) * near / (T(2) * xmax);
    result.m[5] = T(2) * near / (T(2) * ymax);
    // Off-centre terms of the general frustum with right = -left = xmax and
    // top = -bottom = ymax: zero for finite bounds.
    result.m[8] = (xmax - xmax) / (T(2) * xmax);
    result.m[9] = (ymax - ymax) / (T(2) * ymax);
    result.m[10] = (-far - near) / (far - near);
    result.m[11] = T(-1);
    result.m[14] = -(T(2) * near * far) / (far - near);
    return result;
  }

  // Rotation matrix of a quaternion in the form that does not assume unit
  // length: a non-unit quaternion also scales by its squared length.
  static constexpr Mat4 from_quat(const Quat<T>& q) {
    const T i = q.i, j = q.j, k = q.k, w = q.w;
    const T o = T(0), two = T(2);
    return {{
        i * i + w * w - j * j - k * k, two * k * w + two * i * j, two * i * k - two * j * w, o,  //
        two * i * j - two * k * w, j * j + w * w - i * i - k * k, two * i * w + two * j * k, o,  //
        two * i * k + two * j * w, two * j * k - two * i * w, k * k + w * w - i * i - j * j, o,  //
        o, o, o, T(1),
    }};
  }

  // Entry in row `row`, column `col`; indices above 3 are refused.
  constexpr T at(std::size_t row, std::size_t col) const {
    if (row > 3 || col > 3) throw std::out_of_range("Mat4 index out of range");
    return m[col * 4 + row];
  }
  constexpr T& at(std::size_t row, std::size_t col) {
    if (row > 3 || col > 3) throw std::out_of_range("Mat4 index out of range");
    return m[col * 4 + row];
  }

  constexpr Vec4<T> column(std::size_t col) const {
    return {m.at(col * 4), m.at(col * 4 + 1), m.at(col * 4 + 2), m.at(col * 4 + 3)};
  }

  const T* data() const { return m.data(); }

  // column0*v.x + column1*v.y + column2*v.z + column3*v.w, in that order.
  constexpr Vec4<T> operator*(const Vec4<T>& v) const {
    return {
        m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
        m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
        m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
        m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w,
    };
  }

  // A * B applies B first. Every entry is accumulated from zero in k order.
  constexpr Mat4 operator*(const Mat4& b) const {
    Mat4 result{};
    for (std::size_t col = 0; col < 4; ++col) {
      for (std::size_t row = 0; row < 4; ++row) {
        T sum = T(0);
        for (std::size_t k = 0; k < 4; ++k) sum = sum + m[k * 4 + row] * b.m[col * 4 + k];
        result.m[col * 4 + row] = sum;
      }
    }
    return result;
  }

  // The inverse by Laplace expansion over complementary 2x2 minors of the first
  // two and the last two columns; the identity when the determinant is exactly 0
  // (a NaN determinant is not caught).
  constexpr Mat4 inverse() const {
    // Read as row-major, the array is the transpose A^T; the same expansion then
    // yields (A^-1)^T row-major, which is A^-1 column-major.
    const auto a = [&](std::size_t r, std::size_t c) { return m[r * 4 + c]; };
    const T s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    const T s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    const T s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    const T s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    const T s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    const T s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    const T c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    const T c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    const T c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    const T c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    const T c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    const T c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    const T det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    if (det == T(0)) return identity();
    const T inv = T(1) / det;
    return {{
        (a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3) * inv,
        (-a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3) * inv,
        (a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3) * inv,
        (-a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3) * inv,
        (-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1) * inv,
        (a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1) * inv,
        (-a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1) * inv,
        (a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1) * inv,
        (a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0) * inv,
        (-a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0) * inv,
        (a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0) * inv,
        (-a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0) * inv,
        (-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0) * inv,
        (a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0) * inv,
        (-a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0) * inv,
        (a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0) * inv,
    }};
  }

  template <typename F>
  constexpr auto map(F&& f) const -> Mat4<std::invoke_result_t<F&, const T&>> {
    Mat4<std::invoke_result_t<F&, const T&>> result{};
    for (std::size_t n = 0; n < 16; ++n) result.m[n] = f(m[n]);
    return result;
  }
};

static_assert(sizeof(Mat4<float>) == 16 * sizeof(float), "uploaded to the GL as sixteen floats");

}  // namespace geom
