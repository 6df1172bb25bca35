/*
 * Provides the value types and arithmetic for positions, rotations and colours. Vectors feed the
 * quaternion builders, which normalize their input axes, and a quaternion then rotates vectors or
 * combines with other quaternions through operator*. Angles are degrees at the interface and
 * radians inside. The rotation formulas assume unit quaternions and do not renormalize, so
 * rounding error can build up over long chains of products.
 */
#pragma once
// Small vector, quaternion and colour types for transforms, physics and the renderer.
#include <algorithm>
#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  Vec3& operator*=(float s) { return *this = *this * s; }
  // Compares components exactly, with no tolerance, so results of different calculations may
  // differ by rounding.
  constexpr bool operator==(const Vec3&) const = default;

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
};

constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of the arguments sets the sign: Cross(Right, Up) is Forward, and swapping them gives
// the opposite.
constexpr Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float Length(Vec3 v) { return std::sqrt(Dot(v, v)); }
inline float Distance(Vec3 a, Vec3 b) { return Length(a - b); }
inline Vec3 Normalize(Vec3 v) {
  float len = Length(v);
  // A vector too short to have a reliable direction becomes zero instead of being divided by
  // almost nothing; callers such as LookRotation test for that.
  return len > 1e-6f ? v / len : Vec3{};
}
// t is not clamped, so values outside 0..1 go beyond the end points: t = 2 lands as far past b as
// b is from a.
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

/// Unit quaternion rotation.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  static Quat AngleAxis(float degrees, Vec3 axis);
  /// Rotation from Euler angles in degrees, applied z, then x, then y (yaw last).
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
  /// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());

  // In a * b the right factor acts first, so (a * b) * v equals a * (b * v) for unit quaternions;
  // swapping them generally gives a different rotation.
  Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  // Gives the same result as q * v * inverse(q) with fewer multiplications. A 90 degree turn about
  // Up has y = w = 0.7071, so for Forward t is (1.414, 0, 0) and the sum is (1, 0, 0), which is
  // Right.
  Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
  }
  // The conjugate, which is the inverse only while the length is 1.
  Quat Inverse() const { return {-x, -y, -z, w}; }
  /// Euler angles in degrees (the inverse of Euler()).
  Vec3 EulerAngles() const;
  // A quaternion and its negation describe the same rotation but compare unequal.
  bool operator==(const Quat&) const = default;
};

inline Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = Normalize(axis);
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

inline Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) * AngleAxis(zDeg, Vec3::Forward());
}

inline Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = Normalize(forward);
  if (Length(f) < 1e-6f) return Identity();
  Vec3 r = Normalize(Cross(up, f));
  // When up is parallel to f their cross product vanishes, so another axis stands in for up.
  // Looking straight up, f = (0, 1, 0), the z axis is used and u comes out as (0, 0, 1).
  if (Length(r) < 1e-6f) r = Normalize(Cross(Vec3{0, 0, 1} == f ? Vec3{1, 0, 0} : Vec3{0, 0, 1}, f));
  Vec3 u = Cross(f, r);
  // Rotation matrix columns r, u, f to quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
  // The trace equals 4w² - 1, so a positive one means w is large enough to divide by. Otherwise
  // the largest diagonal element picks x, y or z as the divisor, which keeps s well away from
  // zero. Facing (0, 0, -1) gives trace -1 and m11 = 1, so s is 4 and y is 1.
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q;
}

inline Vec3 Quat::EulerAngles() const {
  // Inverse of yaw * pitch * roll.
  float sinPitch = 2 * (w * x - y * z);
  // Rounding can push the sine just past 1, where asin would return NaN.
  sinPitch = std::clamp(sinPitch, -1.0f, 1.0f);
  float pitch = std::asin(sinPitch);
  float yaw = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y));
  float roll = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z));
  // Negative angles move up a full turn, so -10 reads as 350. Pitch comes from asin, so Euler(100,
  // 0, 0) reads back as about (80, 180, 180), the same rotation in other numbers.
  auto wrap = [](float deg) { return deg < 0 ? deg + 360.0f : deg; };
  return {wrap(pitch * kRadToDeg), wrap(yaw * kRadToDeg), wrap(roll * kRadToDeg)};
}

/// RGBA colour, components 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace engine
