/*
 * Builds, converts and blends rotations held as quaternions. Angles come in and go out in degrees,
 * with radians used only inside. Degenerate input, such as a zero axis or a zero forward, gives
 * the identity, and cosines and sines are limited before acos and asin so that rounding cannot
 * produce NaN.
 */
#include "engine/object/Math.h"

namespace engine {
namespace {
// fmod keeps the sign, so -90 becomes 270. Values within 0.0001 of 360 become 0, so a tiny
// negative angle does not read as a full turn.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 360.0f - 1e-4f) d = 0.0f;
  return d;
}
}  // namespace

// The axis may have any length; one too short to normalize gives no rotation. 90 degrees about y
// gives (0, 0.707, 0, 0.707).
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.Normalized();
  if (n.SqrMagnitude() == 0.0f) return Identity();
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  Quaternion qx = AngleAxis(ex, {1, 0, 0});
  Quaternion qy = AngleAxis(ey, {0, 1, 0});
  Quaternion qz = AngleAxis(ez, {0, 0, 1});
  // The rightmost factor acts first: z, then x, then y.
  return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
  // Rotation matrix entries of R = Ry * Rx * Rz.
  float m12 = 2.0f * (y * z - w * x);
  float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey;
  float ez;
  // The limit is reached at about 89.2 degrees of x, where y and z turn about nearly the same
  // axis.
  if (std::fabs(sx) < 0.9999f) {
    float m02 = 2.0f * (x * z + w * y);
    float m22 = 1.0f - 2.0f * (x * x + y * y);
    float m10 = 2.0f * (x * y + w * z);
    float m11 = 1.0f - 2.0f * (x * x + z * z);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Gimbal lock: put the whole turn on y.
    float m20 = 2.0f * (x * z - w * y);
    float m00 = 1.0f - 2.0f * (y * y + z * z);
    // For x at 90 this yields y minus z: (90, 30, 10) reads back as about (90, 20, 0).
    ey = std::atan2(-m20, m00);
    ez = 0.0f;
  }
  return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::Normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f) return Identity();
  return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0.0f) return Identity();
  Vector3 r = Vector3::Cross(up, f).Normalized();
  // Looking straight along up leaves no cross product, so world right steps in: f = (0, 1, 0)
  // gives r = (0, 0, 1).
  if (r.SqrMagnitude() == 0.0f) r = Vector3::Cross(Vector3::Right(), f).Normalized();
  Vector3 u = Vector3::Cross(f, r);
  // Columns r, u, f form the rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by four times the component it solves first, choosing one that is well
  // away from zero. The identity has trace 3, so s = 4 and w = 1.
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // q and -q are the same rotation, so the sign is dropped. Angles below about 0.16 degrees count
  // as 0.
  float d = std::fabs(Dot(a, b));
  return d >= 1.0f - 1e-6f ? 0.0f : std::acos(std::min(d, 1.0f)) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  float d = Dot(a, b);
  // Negating b keeps its rotation but takes the shorter way round.
  if (d < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Nearly equal rotations would divide by a sine close to zero, so a normalized straight blend is
  // used.
  if (d > 0.9995f) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .Normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  // Avoids dividing by zero below. At 90 degrees apart with a step of 30, t is 1/3; the cap at 1
  // prevents overshoot.
  if (angle == 0.0f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace engine
