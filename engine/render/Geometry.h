#pragma once

#include <cmath>

#include "engine/object/Math.h"

namespace engine {

// A half-line: origin plus a unit direction.
struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::Forward();

  Ray() = default;
  Ray(Vector3 o, Vector3 d) : origin(o), direction(d.Normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The points p with Dot(normal, p) + distance == 0.
struct Plane {
  Vector3 normal = Vector3::Up();
  float distance = 0.0f;

  Plane() = default;
  Plane(Vector3 inNormal, Vector3 inPoint)
      : normal(inNormal.Normalized()), distance(-Vector3::Dot(normal, inPoint)) {}

  float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }

  // True when the ray meets the plane in front of its origin; enter is the distance along the
  // ray (0 for a ray parallel to the plane).
  bool Raycast(const Ray& ray, float& enter) const {
    float along = Vector3::Dot(ray.direction, normal);
    float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
    if (std::fabs(along) < 1e-6f) {
      enter = 0.0f;
      return false;
    }
    enter = toPlane / along;
    return enter > 0.0f;
  }
};

}  // namespace engine
