// Exact overlap of spheres and oriented boxes: centre distance for two spheres, the box's nearest
// point for a sphere and a box, and the separating axis test (the 15 axes of two boxes) for two
// boxes.
#include "engine/physics/Overlap.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

float Component(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

bool SphereSphere(const OverlapVolume& a, const OverlapVolume& b) {
  Vector3 d = a.center - b.center;
  float r = a.radius + b.radius;
  return Dot(d, d) <= r * r;
}

bool SphereBox(const OverlapVolume& s, const OverlapVolume& box) {
  Vector3 d = s.center - box.center;
  float outside = 0.0f;
  for (int i = 0; i < 3; ++i) {
    float along = Dot(d, box.axis[i]);
    float h = Component(box.half, i);
    float beyond = std::fabs(along) - h;
    if (beyond > 0.0f) outside += beyond * beyond;
  }
  return outside <= s.radius * s.radius;
}

bool BoxBox(const OverlapVolume& a, const OverlapVolume& b) {
  // Rotation of b in a's frame, and its absolute value padded so near-parallel edges do not
  // produce a false separation from a zero cross product.
  constexpr float kPad = 1e-6f;
  float r[3][3];
  float ar[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = Dot(a.axis[i], b.axis[j]);
      ar[i][j] = std::fabs(r[i][j]) + kPad;
    }
  Vector3 d = b.center - a.center;
  const float t[3] = {Dot(d, a.axis[0]), Dot(d, a.axis[1]), Dot(d, a.axis[2])};
  const float ha[3] = {a.half.x, a.half.y, a.half.z};
  const float hb[3] = {b.half.x, b.half.y, b.half.z};
  for (int i = 0; i < 3; ++i) {
    float rb = hb[0] * ar[i][0] + hb[1] * ar[i][1] + hb[2] * ar[i][2];
    if (std::fabs(t[i]) > ha[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ha[0] * ar[0][j] + ha[1] * ar[1][j] + ha[2] * ar[2][j];
    float along = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(along) > ra + hb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3;
    int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3;
      int j2 = (j + 2) % 3;
      float ra = ha[i1] * ar[i2][j] + ha[i2] * ar[i1][j];
      float rb = hb[j1] * ar[i][j2] + hb[j2] * ar[i][j1];
      float along = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::fabs(along) > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace

OverlapBounds BoxBoundsOf(const OverlapVolume& v) {
  Vector3 e;
  e.x = std::fabs(v.axis[0].x) * v.half.x + std::fabs(v.axis[1].x) * v.half.y +
        std::fabs(v.axis[2].x) * v.half.z;
  e.y = std::fabs(v.axis[0].y) * v.half.x + std::fabs(v.axis[1].y) * v.half.y +
        std::fabs(v.axis[2].y) * v.half.z;
  e.z = std::fabs(v.axis[0].z) * v.half.x + std::fabs(v.axis[1].z) * v.half.y +
        std::fabs(v.axis[2].z) * v.half.z;
  return {v.center - e, v.center + e};
}

bool Overlaps(const OverlapVolume& a, const OverlapVolume& b) {
  if (a.sphere && b.sphere) return SphereSphere(a, b);
  if (a.sphere) return SphereBox(a, b);
  if (b.sphere) return SphereBox(b, a);
  return BoxBox(a, b);
}

}  // namespace engine
