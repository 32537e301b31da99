#pragma once
// Vectors, colours, quaternions and the 4x4 transforms of scene objects.
// Positions are in scene units, angles in degrees unless a name says radians.

#include <cmath>

namespace pw {

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr bool operator==(Vec3 a, Vec3 b) = default;
  constexpr float& operator[](int k) { return k == 0 ? x : (k == 1 ? y : z); }
  constexpr float operator[](int k) const { return k == 0 ? x : (k == 1 ? y : z); }
};

inline float Length(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend constexpr bool operator==(Color, Color) = default;
};

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;

// Wraps an angle into [0, 360): every Euler angle is read back in that range.
inline float WrapDegrees(float a) {
  float w = std::fmod(a, 360.0f);
  if (w < 0) w += 360.0f;
  if (w >= 360.0f) w -= 360.0f;  // fmod of a tiny negative can round up to 360
  return w;
}

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
};

Quat operator*(Quat a, Quat b);
Vec3 RotateVector(Quat q, Vec3 v);
Quat Inverse(Quat q);
// Euler angles in degrees, applied z first, then x, then y (a 2D scene only ever turns about z).
Quat FromEuler(Vec3 degrees);
// Back to Euler angles, each in [0, 360).
Vec3 ToEuler(Quat q);

// Column-major affine transform: columns 0..2 are the scaled axes, column 3 the translation.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  Vec3 Translation() const { return {m[12], m[13], m[14]}; }
  Vec3 TransformPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
};

Mat4 operator*(const Mat4& a, const Mat4& b);
Mat4 Trs(Vec3 t, Quat r, Vec3 s);
// Trs from the rotation's unit axes (RotateVector of x, y and z), for a caller that
// keeps them: the same numbers without the rotation's arithmetic.
Mat4 TrsOfAxes(Vec3 t, const Vec3 (&axes)[3], Vec3 s);
// The rotation's unit axes, as Trs turns them.
void RotatedAxes(Quat r, Vec3 (&axes)[3]);
// Inverse of an affine transform; a degenerate one (a scale of 0) gives the identity's inverse of
// its translation only, so hidden objects can still be re-parented without NaNs.
Mat4 InverseAffine(const Mat4& a);

}  // namespace pw
