/*
 * Turns the box's size and the object's scale into half extents; size 2 at scale -3 gives 3.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

void BoxCollider::FillWorldShape(WorldShape& shape, Vector3 s) const {
  shape.sphere = false;
  shape.halfExtents = {std::fabs(size_.x * s.x) * 0.5f, std::fabs(size_.y * s.y) * 0.5f,
                       std::fabs(size_.z * s.z) * 0.5f};
}

}  // namespace engine
