/*
 * Gives the world radius without signs: radius_ 0.5 under scale (1, -3, 2) becomes 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::FillWorldShape(WorldShape& shape, Vector3 s) const {
  float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  shape.sphere = true;
  shape.radius = std::fabs(radius_) * scale;
}

}  // namespace engine
