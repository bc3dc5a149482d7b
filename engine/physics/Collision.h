#pragma once

#include <vector>

#include "engine/object/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// One point where two solid colliders touch.
struct ContactPoint {
  Vector3 point;
  // Points from the other collider towards the one receiving the callback.
  Vector3 normal;
  // Negative while the shapes overlap.
  float separation = 0.0f;
};

// What OnCollisionEnter/Stay/Exit hand to a component: the other side of the contact.
class Collision {
 public:
  // The other collider (during an Exit it may already be switched off or destroyed).
  Collider* collider = nullptr;
  // The other collider's rigid body, null for a static collider.
  Rigidbody* rigidbody = nullptr;
  // This side's velocity minus the other side's, as the step began.
  Vector3 relativeVelocity;
  // Empty for an Exit.
  std::vector<ContactPoint> contacts;

  GameObject& GetGameObject() const;
};

}  // namespace engine
