#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Transform.h"

namespace engine {

void SphereCollider::FillWorldShape(WorldShape& shape) const {
  Vector3 s = GetTransform().LossyScale();
  float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  shape.sphere = true;
  shape.radius = std::fabs(radius_) * scale;
}

}  // namespace engine
