#include "platform/math.h"

#include <algorithm>

namespace pw {

Quat operator*(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// The conjugate, which equals the inverse only at unit length.
Quat Inverse(Quat q) { return {-q.x, -q.y, -q.z, q.w}; }

Vec3 RotateVector(Quat q, Vec3 v) {
  Quat p{v.x, v.y, v.z, 0};
  // A q of length 2 would also stretch v by 4.
  Quat r = q * p * Inverse(q);
  return {r.x, r.y, r.z};
}

static Quat AxisAngle(Vec3 axis, float degrees) {
  float h = degrees * kDegToRad * 0.5f;
  float s = std::sin(h);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
}

Quat FromEuler(Vec3 d) {
  return AxisAngle({0, 1, 0}, d.y) * AxisAngle({1, 0, 0}, d.x) * AxisAngle({0, 0, 1}, d.z);
}

Vec3 ToEuler(Quat q) {
  // Rotation matrix entries of R = Ry * Rx * Rz.
  float r02 = 2 * (q.x * q.z + q.w * q.y);
  float r10 = 2 * (q.x * q.y + q.w * q.z);
  float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float r12 = 2 * (q.y * q.z - q.w * q.x);
  float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float r01 = 2 * (q.x * q.y - q.w * q.z);
  // Rounding can carry the sine just past 1, where asin gives NaN.
  float sx = std::clamp(-r12, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Within about a quarter degree of x = 90 or -90, the entries used here shrink towards 0 and
  // only y and z combined can be recovered: (90, 30, 10) reads back as about (90, 0, 340).
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(r02, r22);
    z = std::atan2(r10, r11);
  } else {  // gimbal lock: fold the turn about y into z
    y = 0;
    z = std::atan2(-r01, r00);
  }
  const float k = 180.0f / kPi;
  return {WrapDegrees(x * k), WrapDegrees(y * k), WrapDegrees(z * k)};
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      // Columns of a weighted by b's entries, so the product applies b first, then a.
      for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[c * 4 + k];
      r.m[c * 4 + row] = s;
    }
  return r;
}

void RotatedAxes(Quat q, Vec3 (&axes)[3]) {
  axes[0] = RotateVector(q, {1, 0, 0});
  axes[1] = RotateVector(q, {0, 1, 0});
  axes[2] = RotateVector(q, {0, 0, 1});
}

Mat4 Trs(Vec3 t, Quat q, Vec3 s) {
  Vec3 axes[3];
  RotatedAxes(q, axes);
  return TrsOfAxes(t, axes, s);
}

Mat4 TrsOfAxes(Vec3 t, const Vec3 (&axes)[3], Vec3 s) {
  Vec3 ax = axes[0] * s.x;
  Vec3 ay = axes[1] * s.y;
  Vec3 az = axes[2] * s.z;
  Mat4 r;
  r.m[0] = ax.x, r.m[1] = ax.y, r.m[2] = ax.z, r.m[3] = 0;
  r.m[4] = ay.x, r.m[5] = ay.y, r.m[6] = ay.z, r.m[7] = 0;
  r.m[8] = az.x, r.m[9] = az.y, r.m[10] = az.z, r.m[11] = 0;
  r.m[12] = t.x, r.m[13] = t.y, r.m[14] = t.z, r.m[15] = 1;
  return r;
}

Mat4 InverseAffine(const Mat4& a) {
  const float* m = a.m;
  // 3x3 inverse by cofactors.
  float c00 = m[5] * m[10] - m[9] * m[6], c01 = m[9] * m[2] - m[1] * m[10], c02 = m[1] * m[6] - m[5] * m[2];
  float c10 = m[8] * m[6] - m[4] * m[10], c11 = m[0] * m[10] - m[8] * m[2], c12 = m[4] * m[2] - m[0] * m[6];
  float c20 = m[4] * m[9] - m[8] * m[5], c21 = m[8] * m[1] - m[0] * m[9], c22 = m[0] * m[5] - m[4] * m[1];
  float det = m[0] * c00 + m[4] * c01 + m[8] * c02;
  Mat4 r;
  // The determinant is the product of the scales for a Trs matrix, so a uniform scale below about
  // 0.0001 lands here too.
  if (std::fabs(det) < 1e-12f) {
    r.m[12] = -m[12], r.m[13] = -m[13], r.m[14] = -m[14];
    return r;
  }
  float inv = 1.0f / det;
  r.m[0] = c00 * inv, r.m[1] = c01 * inv, r.m[2] = c02 * inv;
  r.m[4] = c10 * inv, r.m[5] = c11 * inv, r.m[6] = c12 * inv;
  r.m[8] = c20 * inv, r.m[9] = c21 * inv, r.m[10] = c22 * inv;
  Vec3 t{m[12], m[13], m[14]};
  // Needs the inverted 3x3 above: scale 2 with translation 6 inverts to scale 0.5 with translation
  // -3.
  r.m[12] = -(r.m[0] * t.x + r.m[4] * t.y + r.m[8] * t.z);
  r.m[13] = -(r.m[1] * t.x + r.m[5] * t.y + r.m[9] * t.z);
  r.m[14] = -(r.m[2] * t.x + r.m[6] * t.y + r.m[10] * t.z);
  return r;
}

}  // namespace pw
