#pragma once
// Matrices for the renderer: column-major 4x4, as GL takes them.
#include <cmath>

#include "engine/core/Math.h"

namespace desktop {

/// A column-major 4x4 matrix: element (row r, column c) is m[c * 4 + r].
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 Identity() { return {}; }
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }

  friend Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 out;
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) {
        float sum = 0;
        for (int k = 0; k < 4; ++k) sum += a.at(r, k) * b.at(k, c);
        out.at(r, c) = sum;
      }
    return out;
  }

  engine::Vec3 TransformPoint(engine::Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
  }
  /// Projects a point: x, y, z in clip space divided by w; w itself in `w` (negative or 0 behind the eye).
  engine::Vec3 Project(engine::Vec3 p, float& w) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    if (w == 0) return {};
    return {x / w, y / w, z / w};
  }

  /// Translation x rotation x scale.
  static Mat4 TRS(engine::Vec3 t, engine::Quat q, engine::Vec3 s) {
    Mat4 out;
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    out.at(0, 0) = (1 - 2 * (yy + zz)) * s.x;
    out.at(1, 0) = 2 * (xy + wz) * s.x;
    out.at(2, 0) = 2 * (xz - wy) * s.x;
    out.at(0, 1) = 2 * (xy - wz) * s.y;
    out.at(1, 1) = (1 - 2 * (xx + zz)) * s.y;
    out.at(2, 1) = 2 * (yz + wx) * s.y;
    out.at(0, 2) = 2 * (xz + wy) * s.z;
    out.at(1, 2) = 2 * (yz - wx) * s.z;
    out.at(2, 2) = (1 - 2 * (xx + yy)) * s.z;
    out.at(0, 3) = t.x;
    out.at(1, 3) = t.y;
    out.at(2, 3) = t.z;
    return out;
  }

  /// The view matrix of an eye at `position` with `rotation`, looking along its +z with +y up. The engine's
  /// space is left-handed (+z forward); GL's eye space looks along -z, so z is flipped here.
  static Mat4 View(engine::Vec3 position, engine::Quat rotation) {
    const engine::Vec3 right = rotation * engine::Vec3::Right();
    const engine::Vec3 up = rotation * engine::Vec3::Up();
    const engine::Vec3 forward = rotation * engine::Vec3::Forward();
    Mat4 out;
    const engine::Vec3 rows[3] = {right, up, forward * -1.0f};
    for (int r = 0; r < 3; ++r) {
      out.at(r, 0) = rows[r].x;
      out.at(r, 1) = rows[r].y;
      out.at(r, 2) = rows[r].z;
      out.at(r, 3) = -(rows[r].x * position.x + rows[r].y * position.y + rows[r].z * position.z);
    }
    return out;
  }

  /// GL perspective projection, vertical field of view in degrees.
  static Mat4 Perspective(float fovYDegrees, float aspect, float nearClip, float farClip) {
    const float f = 1.0f / std::tan(fovYDegrees * 0.5f * 3.14159265f / 180.0f);
    Mat4 out;
    out.at(0, 0) = f / aspect;
    out.at(1, 1) = f;
    out.at(2, 2) = (farClip + nearClip) / (nearClip - farClip);
    out.at(2, 3) = 2 * farClip * nearClip / (nearClip - farClip);
    out.at(3, 2) = -1;
    out.at(3, 3) = 0;
    return out;
  }

  /// GL orthographic projection of the box [l, r] x [b, t] x [n, f].
  static Mat4 Ortho(float l, float r, float b, float t, float n, float f) {
    Mat4 out;
    out.at(0, 0) = 2 / (r - l);
    out.at(1, 1) = 2 / (t - b);
    out.at(2, 2) = -2 / (f - n);
    out.at(0, 3) = -(r + l) / (r - l);
    out.at(1, 3) = -(t + b) / (t - b);
    out.at(2, 3) = -(f + n) / (f - n);
    return out;
  }
};

/// What one camera sees: the matrices a frame's world pass used, which the 3D text pass reuses.
struct View {
  Mat4 view;
  Mat4 projection;
  Mat4 viewProjection;
  engine::Vec3 eye;
  engine::Quat rotation;
  bool valid = false;
};

}  // namespace desktop
