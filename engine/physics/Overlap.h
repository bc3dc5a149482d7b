#pragma once

#include "engine/object/Math.h"

namespace engine {

// A collider's shape in world space, for the trigger overlap pass: a sphere, or a box given by
// its centre, its three unit axes and its half sizes along them.
struct OverlapVolume {
  bool sphere = true;
  Vector3 center;
  float radius = 0.0f;
  Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vector3 half;
};

struct OverlapBounds {
  Vector3 min;
  Vector3 max;
};

OverlapBounds BoxBoundsOf(const OverlapVolume& v);

// Spheres, by far the most common, in line: the sweep asks for every collider's box each step.
inline OverlapBounds BoundsOf(const OverlapVolume& v) {
  if (!v.sphere) return BoxBoundsOf(v);
  const Vector3 r{v.radius, v.radius, v.radius};
  return {v.center - r, v.center + r};
}

// Touching counts: shapes that meet at a point overlap.
bool Overlaps(const OverlapVolume& a, const OverlapVolume& b);

}  // namespace engine
