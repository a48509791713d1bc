/*
 * Implements the rotations and 4x4 matrices that transforms and cameras build on. Matrices are
 * stored as m[column][row] and multiply column vectors, so in a * b the right-hand matrix acts
 * first and the translation sits in m[3]. Angles enter and leave in degrees. Conversions between
 * quaternions and matrices go through the small Rot3, which is indexed the other way round, by row
 * and then column.
 */
#include "engine/Math.h"

namespace engine {

namespace {
// Rotation matrix entry r[row][col] of a unit quaternion.
struct Rot3 {
  float r[3][3];
};

// The input must have unit length, so callers normalize first. A quaternion of {2, 0, 0, 0} would
// give the diagonal 1, -7, -7 instead of 1, -1, -1.
Rot3 ToRot3(const Quaternion& q) {
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  return {{{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
           {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
           {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}}};
}

// Each branch divides by four times a component that is large enough, since a divisor near zero
// would ruin the result. A half turn about x has the diagonal 1, -1, -1 and trace -1: the second
// branch gets s = 4 and x = 1, where the first would divide by zero.
Quaternion FromRot3(const Rot3& m) {
  const auto& r = m.r;
  float trace = r[0][0] + r[1][1] + r[2][2];
  Quaternion q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(r[2][1] - r[1][2]) / s, (r[0][2] - r[2][0]) / s, (r[1][0] - r[0][1]) / s, 0.25f * s};
  } else if (r[0][0] > r[1][1] && r[0][0] > r[2][2]) {
    float s = std::sqrt(1.0f + r[0][0] - r[1][1] - r[2][2]) * 2;
    q = {0.25f * s, (r[0][1] + r[1][0]) / s, (r[0][2] + r[2][0]) / s, (r[2][1] - r[1][2]) / s};
  } else if (r[1][1] > r[2][2]) {
    float s = std::sqrt(1.0f + r[1][1] - r[0][0] - r[2][2]) * 2;
    q = {(r[0][1] + r[1][0]) / s, 0.25f * s, (r[1][2] + r[2][1]) / s, (r[0][2] - r[2][0]) / s};
  } else {
    float s = std::sqrt(1.0f + r[2][2] - r[0][0] - r[1][1]) * 2;
    q = {(r[0][2] + r[2][0]) / s, (r[1][2] + r[2][1]) / s, 0.25f * s, (r[1][0] - r[0][1]) / s};
  }
  return q.Normalized();
}

float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  // A tiny negative angle such as -1e-6 rounds to exactly 360 in the addition above; this brings
  // it back to 0 and keeps the result below 360.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.Normalized();
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// Holds the sine and cosine of half an angle, so that a caller can work them out once and pass
// them to the Euler overload again.
Quaternion::HalfAngle Quaternion::HalfAngle::Of(float degrees) {
  const float half = degrees * Mathf::Deg2Rad * 0.5f;
  return {std::sin(half), std::cos(half)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  return Euler(HalfAngle::Of(ex), HalfAngle::Of(ey), HalfAngle::Of(ez));
}

Quaternion Quaternion::Euler(HalfAngle x, HalfAngle y, HalfAngle z) {
  // Y, then X, then Z (yaw * pitch * roll), multiplied out: animation writes rotations every
  // frame, and three general products cost three times the sines.
  const float sx = x.sin, cx = x.cos, sy = y.sin, cy = y.cos, sz = z.sin, cz = z.cos;
  return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
          cy * cx * cz + sy * sx * sz};
}

Vector3 Quaternion::EulerAngles() const {
  Rot3 m = ToRot3(Normalized());
  const auto& r = m.r;
  // In the yaw * pitch * roll matrix this entry is minus the sine of the pitch. Rounding can push
  // it just past 1, where asin would give NaN.
  float sx = Mathf::Clamp(-r[1][2], -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey, ez;
  if (std::fabs(sx) < 0.99999f) {
    ey = std::atan2(r[0][2], r[2][2]);
    ez = std::atan2(r[1][0], r[1][1]);
  } else {
    // Within about a quarter of a degree of straight up or down, yaw and roll turn about the same
    // axis and cannot be told apart, so yaw takes the whole turn. Euler(90, 30, 10) comes back as
    // about (90, 20, 0), the same rotation.
    ey = std::atan2(-r[2][0], r[0][0]);
    ez = 0;
  }
  return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg),
          WrapDegrees(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::Normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  // Too short to have a direction; dividing would give infinities or NaN.
  if (m < 1e-8f) return Identity();
  return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0) return Identity();
  Vector3 r = Vector3::Cross(up, f).Normalized();
  if (r.SqrMagnitude() == 0) {
    // Forward parallel to up: any right axis will do.
    r = Vector3::Cross(Vector3::Forward(), f).Normalized();
    // Reached when up gives no axis, as a zero up does, and forward also lies along
    // Vector3::Forward().
    if (r.SqrMagnitude() == 0) r = Vector3::Right();
  }
  Vector3 u = Vector3::Cross(f, r);
  // The columns are the directions that the x, y and z axes are turned to.
  Rot3 m{{{r.x, u.x, f.x}, {r.y, u.y, f.y}, {r.z, u.z, f.z}}};
  return FromRot3(m);
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  // q and -q are the same rotation; flipping one when the dot product is negative makes the blend
  // take the shorter way.
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
      .Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  float d = Dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // The sine below nears zero for almost equal inputs. Beyond this limit they are less than two
  // degrees apart as 4D vectors, and a straight blend is close enough. It also catches a dot
  // product rounded above 1, which acos cannot take.
  if (d > 0.9995f) return Lerp(a, b, t);
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                    a.w * wa + b.w * wb}
      .Normalized();
}

// The absolute value treats q and -q as equal, so the result lies between 0 and 180. Angles below
// roughly 0.16 degrees are reported as exactly 0.
float Quaternion::Angle(Quaternion a, Quaternion b) {
  float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  // Ends the turn exactly on the target and avoids dividing by zero below. Otherwise, with 90
  // degrees to go and a limit of 30, t is 1/3.
  if (angle == 0.0f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
  Rot3 r = ToRot3(q.Normalized());
  Matrix4x4 out;
  for (int c = 0; c < 3; ++c) {
    float sc = c == 0 ? s.x : (c == 1 ? s.y : s.z);
    // Scaling whole columns makes the scale act before the rotation. The indices swap because Rot3
    // is stored by row.
    for (int row = 0; row < 3; ++row) out.m[c][row] = r.r[row][c] * sc;
    out.m[c][3] = 0;
  }
  out.m[3][0] = t.x;
  out.m[3][1] = t.y;
  out.m[3][2] = t.z;
  out.m[3][3] = 1;
  return out;
}

// The view looks along -z: a point at z = -n lands at depth -1 and one at z = -f at 1 after the
// division by w. n and f must differ, and aspect must not be 0.
Matrix4x4 Matrix4x4::Perspective(float fovY, float aspect, float n, float f) {
  float t = 1.0f / std::tan(fovY * Mathf::Deg2Rad * 0.5f);
  Matrix4x4 out;
  out.m[0][0] = t / aspect;
  out.m[1][1] = t;
  out.m[2][2] = -(f + n) / (f - n);
  // Puts -z into w, so the division in MultiplyPoint shrinks what is far away.
  out.m[2][3] = -1;
  out.m[3][2] = -2 * f * n / (f - n);
  out.m[3][3] = 0;
  return out;
}

// Maps the box to -1..1 on each axis: x = l goes to -1 and x = r to 1. Opposite sides must differ.
Matrix4x4 Matrix4x4::Orthographic(float l, float r, float b, float t, float n, float f) {
  Matrix4x4 out;
  out.m[0][0] = 2 / (r - l);
  out.m[1][1] = 2 / (t - b);
  out.m[2][2] = -2 / (f - n);
  out.m[3][0] = -(r + l) / (r - l);
  out.m[3][1] = -(t + b) / (t - b);
  out.m[3][2] = -(f + n) / (f - n);
  return out;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 out;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += m[k][r] * o.m[c][k];
      out.m[c][r] = s;
    }
  return out;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  float x = m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0];
  float y = m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1];
  float z = m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2];
  float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
  // Matrices made by TRS give w = 1 and need no division; w = 0 has no finite point, so the
  // undivided values are returned.
  if (w != 1.0f && w != 0.0f) return {x / w, y / w, z / w};
  return {x, y, z};
}

// Leaves out the translation column and the division by w, as suits directions; scale still
// applies.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
          m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
  // General 4x4 inverse by cofactors on a flat copy.
  float a[16], inv[16];
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) a[c * 4 + r] = m[c][r];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands along one line of the matrix, reusing the cofactors already in inv.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 out;
  // A matrix this close to singular yields a default-constructed one instead of huge values. The
  // limit is absolute: a uniform scale of 0.00005 has a determinant of 1.25e-13 and falls under
  // it.
  if (std::fabs(det) < 1e-12f) return out;
  det = 1.0f / det;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) out.m[c][r] = inv[c * 4 + r] * det;
  return out;
}

}  // namespace engine
