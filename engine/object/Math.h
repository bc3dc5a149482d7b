/*
 * Small value types for positions, directions and rotations, with the scalar helpers they are
 * built on. Nothing here holds shared state: functions return new values, and only the compound
 * assignments change their operand. The vector blends clamp through Mathf, and Quaternion rotates
 * vectors with Vector3's cross product. Rotations are expected to have unit length, which the
 * building functions provide.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

struct Mathf {
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  static constexpr float Epsilon = 1e-6f;

  // The lower bound is tested first. A NaN fails both tests and comes back unchanged.
  static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
  // t is held to 0..1, so Lerp(10, 20, 1.5) stays at 20; the unclamped form gives 25.
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Equal ends give 0 instead of a division by zero. A descending range works too: InverseLerp(10,
  // 0, 2.5) is 0.75.
  static float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
  // Lands exactly on the target once within reach: from 0 to 10 by 3 gives 3, and from 9 gives 10.
  // A negative maxDelta moves away from the target.
  static float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
  }
  // The tolerance grows with the larger value but never falls below 1e-6: near 1000 it is about
  // 0.001.
  static bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
  }
  // Zero counts as positive, so the result is never 0.
  static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
  // Wraps v into [0, length).
  static float Repeat(float v, float length) {
    // floor rounds down for negatives as well: -30 over 360 gives -30 + 360 = 330. The clamp keeps
    // rounding error from pushing the result below 0 or above length.
    return Clamp(v - std::floor(v / length) * length, 0.0f, length);
  }
  // Rises to length and falls back over a period of twice length: PingPong(7, 5) is 5 - |7 - 5| =
  // 3.
  static float PingPong(float v, float length) {
    float t = Repeat(v, length * 2.0f);
    return length - std::fabs(t - length);
  }
  // Shortest signed difference between two angles in degrees.
  static float DeltaAngle(float current, float target) {
    // From 350 to 10 the wrapped difference is 20; from 10 to 350 it is 340, which becomes -20.
    // Exactly half a turn stays +180.
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
  }
  // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
  // Rounds towards negative infinity, where a plain cast would cut towards zero: -0.5 gives -1.
  static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
  static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
  static float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The curve 3t^2 - 2t^3 is flat at both ends. At t = 0.25 it gives 0.15625, so 0 to 100 yields
    // 15.625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
  }
};

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 Zero() { return {0, 0}; }
  static constexpr Vector2 One() { return {1, 1}; }
  static constexpr Vector2 Up() { return {0, 1}; }
  static constexpr Vector2 Down() { return {0, -1}; }
  static constexpr Vector2 Left() { return {-1, 0}; }
  static constexpr Vector2 Right() { return {1, 0}; }

  float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  Vector2 Normalized() const {
    float m = Magnitude();
    // A vector too short to have a reliable direction becomes zero instead of being divided by
    // almost nothing.
    return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
  }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.Magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
    Vector2 d{target.x - current.x, target.y - current.y};
    float m = d.Magnitude();
    // The zero test matters when maxDelta is negative, since the first test then lets a zero
    // distance through to the division. A step of 1 from (0, 0) towards (3, 4) gives (0.6, 0.8).
    if (m <= maxDelta || m == 0.0f) return target;
    return {current.x + d.x / m * maxDelta, current.y + d.y / m * maxDelta};
  }

  Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  Vector2 operator-() const { return {-x, -y}; }
  Vector2 operator*(float s) const { return {x * s, y * s}; }
  Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Compares exactly, without tolerance, so computed values that differ by rounding are unequal.
  bool operator==(const Vector2&) const = default;
};
inline Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
  // Implicit on purpose, so a Vector2 can be passed where a Vector3 is expected, with z = 0. Going
  // back takes an explicit XY().
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: as the game expects

  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Down() { return {0, -1, 0}; }
  static constexpr Vector3 Left() { return {-1, 0, 0}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  static constexpr Vector3 Back() { return {0, 0, -1}; }

  Vector2 XY() const { return {x, y}; }
  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  Vector3 Normalized() const {
    float m = Magnitude();
    // Callers can test the result for zero to detect a missing direction, as AngleAxis and
    // LookRotation do.
    return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
  }
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Swapping the operands flips the sign. Cross(Up, Forward) is Right, the order LookRotation
  // relies on for its side axis.
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.Magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d{target.x - current.x, target.y - current.y, target.z - current.z};
    float m = d.Magnitude();
    if (m <= maxDelta || m == 0.0f) return target;
    // One factor scales all three parts, so the direction to the target is kept.
    float k = maxDelta / m;
    return {current.x + d.x * k, current.y + d.y * k, current.z + d.z * k};
  }
  // Unsigned angle in degrees.
  static float Angle(Vector3 a, Vector3 b) {
    float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    // An angle with a zero vector has no meaning and is reported as 0, which also avoids the
    // division.
    if (d < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN.
    return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  // Only ever shortens for a limit of 0 or more: (3, 4, 0) limited to 2.5 becomes (1.5, 2, 0),
  // while shorter vectors pass unchanged.
  static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    float m = v.Magnitude();
    return m > maxLength && m > 0.0f ? v * (maxLength / m) : v;
  }

  Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vector3 operator-() const { return {-x, -y, -z}; }
  Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vector3& operator-=(Vector3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  Vector3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  bool operator==(const Vector3&) const = default;
};
inline Vector3 operator*(float s, Vector3 v) { return v * s; }

// Rotation. Euler angles are degrees applied z, then x, then y (the order the game's content
// was authored in).
struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  // A default quaternion is therefore the identity, not all zeros.
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  // The conjugate, which equals the inverse only at unit length.
  static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Angle in degrees between two rotations.
  static float Angle(Quaternion a, Quaternion b);
  // t is clamped to 0..1 and the shorter way round is taken.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

  // Euler angles in degrees, each in [0, 360).
  Vector3 EulerAngles() const;
  Quaternion Normalized() const;

  // The right operand acts first: (a * b) * v equals a * (b * v). Order matters, so a child's
  // rotation goes on the right of its parent's.
  Quaternion operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vector3 operator*(Vector3 v) const {
    // v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    // This short form needs a unit quaternion. For 90 degrees about y and v = (0, 0, 1), t is
    // (1.414, 0, 0) and the sum comes to (1, 0, 0).
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
  }
  // Compares the four parts, so q and -q are unequal though they turn alike; Angle treats them as
  // the same.
  bool operator==(const Quaternion&) const = default;
};

}  // namespace engine
